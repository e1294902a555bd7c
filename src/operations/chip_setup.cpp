/*
 * Helpers for checking the chosen chip: the masked device ID read from the board, the question
 * shown when it differs from the expected one, and the catalogue key that refuses a chip record.
 */
#include "operations/chip_setup.h"

#include "catalogue/chip_param.h"
#include "catalogue/core_format.h"
#include "catalogue/hex_text.h"
#include "link/chip_block.h"
#include "link/config_block.h"
#include "operations/calibration.h"
#include "operations/operations_texts.h"
#include "state/controls.h"
#include "state/edition.h"

// Example: a read ID of 0x2A65 masked with 0xE03F gives 0x2025, shown as "2025".
QString masked_device_id(const ConfigBlock& block) { return int_to_hex(block.device_id & 0xE03F, 4); }

QString device_id_question(const Edition& ed, const QString& chip_name, const QString& expected, const QString& read,
                           bool development_board)
{
    QString text = ed.t(OpsText::IdQuestionHead);
    if (ed.id_question_names_chip)
        text += chip_name;
    text += ed.t(OpsText::IdQuestionExpected) + expected + ed.t(OpsText::IdQuestionRead) + read
            + ed.t(OpsText::IdQuestionContinue);
    if (development_board)
        text += ed.t(OpsText::DevBoardChecklist);
    return text;
}

QString record_refusal_key(const Tchip_param& chip, const Controls& controls)
{
    const QString key = invalid_block_key(chip);
    if (!key.isEmpty())
        return key;
    // Under the keep policy, the calibration word needs an opcode from the core format and a
    // non-negative fuse_blank[1]; a record lacking either is refused with its key.
    if (keeps_cal_word(controls, chip)) {
        const CoreFormatInfo* format = core_format(chip.chip_bit);
        if (!format || format->cal_opcode.isEmpty())
            return QStringLiteral("CALword");
        if (chip.fuse_blank[1] < 0)
            return QStringLiteral("FUSEblank");
    }
    return {};
}

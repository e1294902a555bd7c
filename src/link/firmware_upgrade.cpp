#include "link/firmware_upgrade.h"

#include "catalogue/board_model.h"
#include "catalogue/chip_param.h"
#include "catalogue/hex_text.h"
#include "link/board_command.h"
#include "link/board_search.h"
#include "link/command_table.h"
#include "link/exchanges.h"
#include "link/firmware_file.h"
#include "link/link.h"
#include "state/context.h"
#include "state/edition.h"
#include "platform/ui.h"

#include <QDir>

namespace {

// The board asks for its firmware area by words, counted from 0x0800; the host
// sends 16 words a block and gives up at 0x2040 if the board never says done.
constexpr int kCounterStart = 0x0800;
constexpr int kCounterEnd = 0x2040;
constexpr int kBlockWords = 16;

} // namespace

FirmwareUpgrade::FirmwareUpgrade(Context& ctx, Link& link, Exchanges& ex, const Tchip_param& chip)
    : ctx_(ctx), link_(link), ex_(ex), chip_(chip)
{
}

void FirmwareUpgrade::upgrade_firmware()
{
    // No link test: a board that does not answer is met by the boot-loader entry.
    BoardCommand command(ctx_, link_, {.link_test = false});
    if (!command)
        return;
    transfer_firmware();
    // Whatever happened, the board is brought back to its normal firmware.
    link_.reset_until_ok(board::reset_tries);
    ctx_.ui.set_status(ctx_.ed.t(LinkText::Ready));
    ctx_.ui.idle_progress();
}

bool FirmwareUpgrade::transfer_firmware()
{
    const BoardModel* model = board_model(link_.prog_type());
    if (!model || !model->firmware_file)
        return false;
    const QString name = QString::fromLatin1(model->firmware_file);
    const FirmwareFile file = read_firmware_file(QDir(ctx_.program_dir).filePath(name));
    switch (file.status) {
    case FirmwareFile::Status::Ok: break;
    case FirmwareFile::Status::OpenFailed:
    case FirmwareFile::Status::ReadFailed: ctx_.ui.error_report(file.error); return false;
    case FirmwareFile::Status::NotValid:
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::FirmwareNotValid).arg(name),
                        MsgIcon::Error);
        return false;
    }
    if (!ctx_.ui.question(ctx_.ed.t(LinkText::UpgradeCaption), ctx_.ed.t(LinkText::UpgradeQuestion).arg(file.version)))
        return false;
    if (!enter_boot_loader())
        return false;
    ctx_.ui.set_status(ctx_.ed.t(LinkText::UpgradeStart));
    pump_delay(ctx_.clock, 0);
    if (!write_image(file.image) || !read_back(file.image))
        return false;
    link_.reset_until_ok(board::reset_tries);
    return show_new_version();
}

bool FirmwareUpgrade::enter_boot_loader()
{
    QString id;
    for (int i = 0; i < board::boot_entry_tries; ++i) {
        id = link_.restart_for_announcement();
        // A second announcement (the board also resets when the port opens)
        // makes 8 digits: the pulse is tried again.
        if (id.size() == 4)
            break;
    }
    if (id != link_.board_id_text()) {
        // Only the chosen model's firmware is in the file: another model's
        // board is refused rather than given it.
        if (BoardSearch::model_of(id) != 0)
            ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::WrongModel), MsgIcon::Error);
        else
            ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::NotConnected),
                            MsgIcon::Error);
        return false;
    }
    if (!ex_.start_boot_loader()) {
        ctx_.ui.message(ctx_.ed.t(LinkText::CaptionCommError), ctx_.ed.t(LinkText::NotConnected), MsgIcon::Error);
        return false;
    }
    return true;
}

bool FirmwareUpgrade::write_image(const QString& image)
{
    ex_.begin_firmware_write();
    ctx_.ui.set_progress_max(firmware::words);
    qsizetype pos = 0;
    for (int counter = kCounterStart; counter < kCounterEnd; counter += kBlockWords) {
        const WriteReply reply = ex_.next_firmware_write_reply(pos < image.size());
        if (reply.kind == WriteReply::Kind::Done)
            return true;
        if (reply.kind != WriteReply::Kind::More) {
            ex_.failure_action();
            ex_.receive_error_message();
            return false;
        }
        QString block;
        if (pos < image.size()) {
            block = image.mid(pos, kBlockWords * 4);
            pos += kBlockWords * 4;
        } else {
            block = chip_.rom_blank_word.repeated(kBlockWords);
        }
        ex_.send_block(block);
        ctx_.ui.set_progress(counter - kCounterStart);
    }
    // The board kept asking for more than its firmware area holds.
    upgrade_failed();
    return false;
}

bool FirmwareUpgrade::read_back(const QString& image)
{
    const std::optional<QString> collected =
        ex_.read_firmware(firmware::image_digits, {.started =
                                                       [this] {
                                                           ctx_.ui.set_progress_max(16384);
                                                           ctx_.ui.set_progress(0);
                                                           ctx_.ui.set_status(ctx_.ed.t(LinkText::UpgradeTesting));
                                                       },
                                                   .got = [this](qsizetype n) { ctx_.ui.set_progress(int(n)); }});
    if (!collected)
        return false;
    // Both texts are upper-case: the file's digits were made so when read.
    if (*collected != image) {
        upgrade_failed();
        return false;
    }
    return true;
}

bool FirmwareUpgrade::show_new_version()
{
    const Exchanges::Version version =
        ex_.read_version([this] { ctx_.ui.set_status(ctx_.ed.t(LinkText::UpgradeResult)); });
    if (!version.whole) {
        upgrade_failed();
        return false;
    }
    ex_.sound_pass();
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionInformation), ctx_.ed.t(LinkText::UpgradeDone) + version.text,
                    MsgIcon::None);
    return true;
}

void FirmwareUpgrade::upgrade_failed()
{
    ex_.failure_action();
    ctx_.ui.message(ctx_.ed.t(LinkText::CaptionError), ctx_.ed.t(LinkText::UpgradeFailed), MsgIcon::Error);
}

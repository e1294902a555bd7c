/*
 * Maps each OpsText id to its Chinese text for chip operations: erase, blank check, read, verify,
 * writes of ROM, EEPROM, ID and configuration, the device ID question, calibration reading and the
 * matching success and failure boxes. One switch returns a literal per id and keeps no state. Many
 * entries are fragments or %1 to %3 templates that callers join or fill with QString::arg, so
 * their leading and trailing spaces and \r\n breaks matter.
 */
#include "app/texts_zh/texts_zh.h"
#include "operations/operations_texts.h"

QString zh_operations_text(OpsText id)
{
    switch (id) {
    case OpsText::Erasing: return QStringLiteral("正在擦除芯片.....");
    case OpsText::CalProtectError: return QStringLiteral("保护时钟校正值出错！");
    case OpsText::EraseFailed: return QStringLiteral("擦除失败");
    case OpsText::EraseFailedBox: return QStringLiteral("芯片擦除失败");
    case OpsText::CaptionFailure: return QStringLiteral("失败");
    case OpsText::BlankChecking: return QStringLiteral("正在查空芯片.....");
    case OpsText::BlankCheckingRom: return QStringLiteral("查空ROM区");
    case OpsText::BlankCheckingEeprom: return QStringLiteral("查空EEPROM区");
    // The Report fragments are padded with spaces on both sides, so fragments placed one after
    // another stay apart without extra separators.
    case OpsText::ReportIdBlank: return QStringLiteral("   ID=空  ");
    case OpsText::ReportIdNotBlank: return QStringLiteral("   ID=不空  ");
    case OpsText::ReportConfigBlank: return QStringLiteral("   config=空  ");
    case OpsText::ReportConfigNotBlank: return QStringLiteral("   config=不空  ");
    case OpsText::ReportRomBlank: return QStringLiteral("   ROM=空  ");
    case OpsText::ReportRomBlankWithCal: return QStringLiteral("   ROM=空(包括ROM区的时钟校正值)  ");
    case OpsText::ReportRomBlankExceptCal: return QStringLiteral("   ROM=空(ROM区的时钟校正值除外)  ");
    case OpsText::ReportRomNotBlank: return QStringLiteral("   ROM=不空  ");
    case OpsText::ReportEepromBlank: return QStringLiteral("   EEPROM=空  ");
    case OpsText::ReportEepromNotBlank: return QStringLiteral("   EEPROM=不空  ");
    case OpsText::Reading: return QStringLiteral("正在读入芯片内容.....");
    case OpsText::ReadingEeprom: return QStringLiteral("正在读芯片EEPROM区.....");
    case OpsText::ReadingRom: return QStringLiteral("正在读芯片ROM区.....");
    case OpsText::ReadDone: return QStringLiteral("读芯片完成,正在缓冲区显示");
    case OpsText::VerifyingFuses: return QStringLiteral("正在校验芯片配置位及ID.....");
    case OpsText::VerifyingRom: return QStringLiteral("正在校验芯片ROM区.....");
    case OpsText::VerifyingEeprom: return QStringLiteral("正在校验芯片EEPROM区.....");
    case OpsText::VerifyResult: return QStringLiteral("校验结果");
    // The head ends with \r\n, so an entry appended after it starts on its own line;
    // VerifyRomEntry also ends with \r\n while VerifyEepromEntry does not.
    case OpsText::VerifyErrorHead: return QStringLiteral("芯片校验出错\r\n");
    case OpsText::VerifyErrorCaption: return QStringLiteral("校验结果");
    // Three placeholders filled in order: .arg(a).arg(b).arg(c) puts a at %1, b after 正确的 and c
    // after 错误的.
    case OpsText::VerifyIdEntry: return QStringLiteral("芯片ID校验%1出错\r\n正确的:%2\r\n错误的:%3\r\n");
    case OpsText::VerifyFuseEntry: return QStringLiteral("芯片配置位%1校验出错\r\n正确的:%2\r\n错误的:%3\r\n");
    // The address goes into %1 just before H, so arg("1F") gives 在地址1FH.
    case OpsText::VerifyRomEntry: return QStringLiteral("程序区校验出错,在地址%1H\r\n正确的:%2\r\n错误的:%3\r\n");
    case OpsText::VerifyEepromEntry: return QStringLiteral("EEPROM区校验出错,在地址%1H\r\n正确的:%2\r\n错误的:%3");
    case OpsText::WritingRom: return QStringLiteral("正在写芯片ROM区.....");
    case OpsText::CheckingRomWrite: return QStringLiteral("正在校验芯片ROM区.....");
    case OpsText::WritingEeprom: return QStringLiteral("正在写芯片EEPROM.....");
    case OpsText::CheckingEepromWrite: return QStringLiteral("正在校验EEPROM内容.....");
    case OpsText::WritingFuses: return QStringLiteral("正在写芯片ID及配置字.....");
    case OpsText::CheckingFusesWrite: return QStringLiteral("正在校验芯片ID及配置字.....");
    case OpsText::BlankRead18: return QStringLiteral("正在写芯片ID");
    case OpsText::RomWriteError: return QStringLiteral("写芯片ROM区出错,在地址%1H");
    case OpsText::RomCheckError: return QStringLiteral("程序区校验出错,在地址%1H\r\n正确的:%2\r\n错误的:%3");
    case OpsText::EepromCheckError: return QStringLiteral("写芯片EEPROM地址%1h出错\r\n写数据:%2\r\n读出数据:%3");
    case OpsText::IdCheckError: return QStringLiteral("写芯片ID%1出错\r\n写入:%2\r\n读出:%3");
    case OpsText::FuseCheckError: return QStringLiteral("写芯片配置字%1出错\r\n写入:%2\r\n读出:%3");
    case OpsText::CaptionProgramFailed: return QStringLiteral("编程失败");
    case OpsText::CaptionRomCheck: return QStringLiteral("程序区校验出错");
    case OpsText::SendingChipInfo: return QStringLiteral("正在传送芯片信息.....");
    // Of the four IdQuestion pieces, only IdQuestionExpected and IdQuestionContinue start with
    // \r\n, so only those two begin new lines when the pieces are joined.
    case OpsText::IdQuestionHead: return QStringLiteral("没有找到芯片");
    case OpsText::IdQuestionExpected: return QStringLiteral("\r\n器件ID值应为:");
    case OpsText::IdQuestionRead: return QStringLiteral("读出的值是:");
    case OpsText::IdQuestionContinue: return QStringLiteral("\r\n请问是否要继续编程?");
    // The checklist starts with \r\n, so it opens a new line when placed after other text; its two
    // adjacent literals are joined into one.
    case OpsText::DevBoardChecklist:
        return QStringLiteral("\r\n请确认以下几点：\r\n1.电源开关SUPPLY是否置ON\r\n2.电源部分跳线J2的位置\r\n"
                              "3.烧写选择J5、J6、J7、J8的位置\r\n4.注意烧写I/O口的资源是否关闭");
    case OpsText::NoEeprom: return QStringLiteral("当前芯片没有内部EEPROM区");
    case OpsText::EraseDone: return QStringLiteral("擦除成功");
    case OpsText::EraseDoneBox: return QStringLiteral("芯片擦除成功");
    case OpsText::BlankResult: return QStringLiteral("查空结果");
    case OpsText::BlankResultCaption: return QStringLiteral("查空结果");
    case OpsText::WriteEepromDone: return QStringLiteral("写EEPROM成功");
    case OpsText::WriteEepromDoneBox: return QStringLiteral("写芯片EEPROM区并校验成功");
    case OpsText::WriteFusesDone: return QStringLiteral("写ID及配置字成功");
    case OpsText::WriteFusesDoneBox: return QStringLiteral("写芯片ID与配置字并校验成功");
    case OpsText::WriteRomDone: return QStringLiteral("写ROM成功");
    case OpsText::WriteRomDoneBox: return QStringLiteral("写芯片ROM区并校验成功");
    case OpsText::VerifyDone: return QStringLiteral("芯片校验成功");
    case OpsText::VerifyDoneBox: return QStringLiteral("恭禧您，芯片校验成功！");
    case OpsText::CaptionCongratulations: return QStringLiteral("恭喜");
    case OpsText::CaptionCongratulationsVerify: return QStringLiteral("恭禧");
    case OpsText::ReadingCal: return QStringLiteral("正在读芯片时钟校准值.....");
    case OpsText::ReadingBandgap: return QStringLiteral("正在读芯片带隙电压值.....");
    case OpsText::CalDialogCaption: return QStringLiteral("内部时钟校准");
    // The quoted names match the app texts MenuOption, MenuCalibrationPolicy and
    // MenuUseFileCalibration, so renaming those menus leaves this note out of step; the escaped
    // quotes put literal " characters in the text.
    case OpsText::CalDialogNote:
        return QStringLiteral("请注意:校正时钟只在\"设置\"菜单下的\"内部时钟校正编程设置\"为\"用文件中的值\"时才会有效"
                              "(推荐用户保护芯片的内部时钟校准值),");
    case OpsText::CalValueLabel: return QStringLiteral("时钟校正参数");
    case OpsText::CalBandgapLabel: return QStringLiteral("带隙电压基准");
    case OpsText::CalReadButton: return QStringLiteral("读芯片");
    case OpsText::CalOkButton: return QStringLiteral("确定");
    case OpsText::CalCancelButton: return QStringLiteral("取消");
    case OpsText::ReadCalFailed: return QStringLiteral("读时钟校正值失败");
    case OpsText::ReadBandgapFailed: return QStringLiteral("读带隙电压基准失败");
    case OpsText::NotBlankCaption: return QStringLiteral("器件不空");
    // Starts with \r\n, so it begins a new line when appended after other text.
    case OpsText::NotBlankQuestion: return QStringLiteral("\r\n器件不空,是否要继续编程");
    }
    // Empty QString when no case matches id.
    return {};
}

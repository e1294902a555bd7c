/*
 * Maps each ProductionText identifier to its Chinese wording for the production screens: the pass,
 * fail and target counters, the preset dialog, the automatic programming run, the serial-number
 * increment dialog and their messages. zh_production_text is one switch with a single return per
 * case, so the lookup keeps no state and can be called in any order. An identifier the switch does
 * not name gets an empty string.
 */
#include "app/texts_zh/texts_zh.h"
#include "production/production_texts.h"

// Each case builds its text with QStringLiteral, so the wording is fixed at compile time and never
// read from a file.
QString zh_production_text(ProductionText id)
{
    switch (id) {
    case ProductionText::PassPrefix: return QStringLiteral("成功:");
    case ProductionText::FailPrefix: return QStringLiteral("失败:");
    case ProductionText::TargetPrefix: return QStringLiteral("目标:");
    case ProductionText::StatisticsLabel: return QStringLiteral("统计结果：");
    case ProductionText::ResetButton: return QStringLiteral("复位");
    case ProductionText::PresetButton: return QStringLiteral("预置");
    // The trailing space is part of the returned text.
    case ProductionText::PresetCaption: return QStringLiteral("预置编程芯片的数量 ");
    // The 0-9999 range is only stated here; this text checks nothing.
    case ProductionText::PresetRange: return QStringLiteral("可预值目标数量与已编程数量范围是0-9999");
    case ProductionText::PresetTargetLabel: return QStringLiteral("预置编程目标数");
    case ProductionText::PresetPassLabel: return QStringLiteral("已编程数量");
    case ProductionText::PresetUnit: return QStringLiteral("PCS");
    case ProductionText::PresetOk: return QStringLiteral("确定");
    case ProductionText::PresetCancel: return QStringLiteral("取消");
    case ProductionText::DigitsOnlyText: return QStringLiteral("只能输入0-9的数字");
    case ProductionText::DigitsOnlyCaption: return QStringLiteral("picsolan");
    case ProductionText::ResaveNoteCaption: return QStringLiteral("提示");
    case ProductionText::ResaveNotHexText: return QStringLiteral("当前文件不是HEX文件，序号没有保存到文件");
    // %1 is a placeholder that the caller fills with QString::arg, presumably with the file name.
    case ProductionText::ResaveChangedOutsideText: return QStringLiteral("文件%1已在程序外被修改，序号没有保存到文件");
    case ProductionText::ResaveNoFileText: return QStringLiteral("没有当前文件，序号没有保存到文件");
    case ProductionText::NoProgramOptionsCaption: return QStringLiteral("出错");
    case ProductionText::NoProgramOptionsText: return QStringLiteral("您还没有选择要编程的选项");
    case ProductionText::StopAutoFirstCaption: return QStringLiteral("错误");
    // This text and the next one end in a comma, and they are returned exactly as written.
    case ProductionText::StopAutoFirstText: return QStringLiteral("请先停止正在进行的自动编程,");
    case ProductionText::OtpWarningCaption: return QStringLiteral("警告：");
    case ProductionText::OtpWarningText: return QStringLiteral("为了减少您的损失,OTP的芯片请尽量不要用自动编程,");
    case ProductionText::IcspNoteCaption: return QStringLiteral("提示：");
    case ProductionText::IcspNoteText: return QStringLiteral("请注意!在ICSP在线下载模式下自动编程不能正常使用");
    case ProductionText::AutoProgButton: return QStringLiteral("自动编程");
    case ProductionText::AutoStopButton: return QStringLiteral("停止");
    case ProductionText::AutoStarting: return QStringLiteral("正在传送芯片信息.....");
    case ProductionText::AutoWaitInsert: return QStringLiteral("等待用户放入芯片");
    case ProductionText::AutoWaitRemove: return QStringLiteral("等待用户移开芯片");
    case ProductionText::AutoTargetCaption: return QStringLiteral("恭禧");
    // %1 takes the count of chips programmed. This differs from TargetReachedText only in the
    // comma after the first word, which is full-width here.
    case ProductionText::AutoTargetText: return QStringLiteral("恭禧你，你已编程完成芯片数量%1颗！");
    case ProductionText::ChipInTimeCaption: return QStringLiteral("芯片插入完成时间调整");
    // %1 is a placeholder that the caller fills, presumably with the time unit.
    case ProductionText::ChipInTimeLabel: return QStringLiteral("芯片插入完成时间(%1)");
    case ProductionText::ChipInTimeOk: return QStringLiteral("确认");
    case ProductionText::ChipInTimeCancel: return QStringLiteral("取消");
    case ProductionText::IncCaption: return QStringLiteral("系列号自动增加设置");
    case ProductionText::IncEnabled: return QStringLiteral("系列号自动增加有效");
    case ProductionText::IncRegionGroup: return QStringLiteral("自增区块选择");
    case ProductionText::IncRom: return QStringLiteral("程序区");
    case ProductionText::IncEeprom: return QStringLiteral("EEPROM数据区");
    case ProductionText::IncId: return QStringLiteral("ID");
    case ProductionText::IncAreaGroup: return QStringLiteral("自增区域");
    case ProductionText::IncStartLabel: return QStringLiteral("自增首址（HEX）");
    case ProductionText::IncEndLabel: return QStringLiteral("自增末址（HEX）");
    // This is the suffix shown after the hexadecimal start and end address fields.
    case ProductionText::IncHexSuffix: return QStringLiteral("H");
    case ProductionText::IncStepLabel: return QStringLiteral("自增步长");
    // The leading spaces and the trailing space are part of the text and indent the hint as
    // displayed.
    case ProductionText::IncHint: return QStringLiteral("    1.如果你只在一个地址自增,如0000H,则应该将自增首址与自增末增都设为0000 ");
    case ProductionText::IncFormatGroup: return QStringLiteral("自增方式");
    case ProductionText::IncHex: return QStringLiteral("十六进制");
    case ProductionText::IncDecimal: return QStringLiteral("十进制");
    case ProductionText::IncSettingGroup: return QStringLiteral("高级设置");
    case ProductionText::IncHighAddress: return QStringLiteral("由地址高处开始自增");
    case ProductionText::IncIgnoreHighByte: return QStringLiteral("忽略每个字的高字节");
    case ProductionText::IncSaveToFile: return QStringLiteral("每次烧写成功自动保存自增变量中的值到当前文件中.");
    case ProductionText::IncOk: return QStringLiteral("确定");
    case ProductionText::IncCancel: return QStringLiteral("取消");
    case ProductionText::IncTest: return QStringLiteral("测试自增");
    case ProductionText::IncErrorCaption: return QStringLiteral("出错");
    case ProductionText::IncStartOutsideRom: return QStringLiteral("自增首址超出芯片的ROM区范围");
    case ProductionText::IncStartOutsideEeprom: return QStringLiteral("自增首址超出芯片的EEPROM区范围");
    case ProductionText::IncEndOutsideRom: return QStringLiteral("自增末址超出芯片的ROM区范围");
    case ProductionText::IncEndOutsideEeprom: return QStringLiteral("自增末址超出芯片的EEPROM区范围");
    case ProductionText::IncEndBeforeStart: return QStringLiteral("自增末址不能小于自增首址");
    case ProductionText::IncOutsideChip: return QStringLiteral("序号地址超出芯片范围");
    case ProductionText::IncStepBlank: return QStringLiteral("自增步长不能为空");
    case ProductionText::IncStartBlank: return QStringLiteral("自增首址不能为空");
    case ProductionText::IncEndBlank: return QStringLiteral("自增末址不能为空");
    case ProductionText::IncBusyCaption: return QStringLiteral("提示");
    case ProductionText::IncBusyText: return QStringLiteral("芯片操作正在进行，请稍后再试");
    case ProductionText::ProgramPassed: return QStringLiteral("编程成功");
    case ProductionText::ProgramPassedIdle: return QStringLiteral("编程成功,等待命令");
    case ProductionText::ProgramFailedIdle: return QStringLiteral("编程失败,等待命令");
    // The comma after the first word is the ASCII one here.
    case ProductionText::TargetReachedText: return QStringLiteral("恭禧你,你已编程完成芯片数量%1颗！");
    case ProductionText::TargetReachedCaption: return QStringLiteral("恭禧");
    case ProductionText::ProgramPassedText: return QStringLiteral("恭禧你，编程成功！");
    case ProductionText::ProgramPassedCaption: return QStringLiteral("恭禧");
    }
    // This return is reached only for a value outside the cases above, such as an integer cast to
    // the enum, and gives an empty QString.
    return {};
}

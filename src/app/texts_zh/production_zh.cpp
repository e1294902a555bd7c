#include "app/texts_zh/texts_zh.h"
#include "production/production_texts.h"

QString zh_production_text(ProductionText id)
{
    switch (id) {
    case ProductionText::PassPrefix: return QStringLiteral("成功:");
    case ProductionText::FailPrefix: return QStringLiteral("失败:");
    case ProductionText::TargetPrefix: return QStringLiteral("目标:");
    case ProductionText::StatisticsLabel: return QStringLiteral("统计结果：");
    case ProductionText::ResetButton: return QStringLiteral("复位");
    case ProductionText::PresetButton: return QStringLiteral("预置");
    case ProductionText::PresetCaption: return QStringLiteral("预置编程芯片的数量 ");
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
    case ProductionText::ResaveChangedOutsideText: return QStringLiteral("文件%1已在程序外被修改，序号没有保存到文件");
    case ProductionText::ResaveNoFileText: return QStringLiteral("没有当前文件，序号没有保存到文件");
    }
    return {};
}

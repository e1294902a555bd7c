/*
 * Maps each LinkText id to its text for the Chinese edition's serial link to the programmer: port
 * status, connection and reset, hardware search, model choice, version reading, receive errors and
 * firmware upgrade. A single switch returns a literal per id, and stacked case labels let two ids
 * share one literal. Multi-line messages use \r\n breaks, and texts with %1 or %2 are QString::arg
 * templates.
 */
#include "app/texts_zh/texts_zh.h"
#include "link/link_texts.h"

QString zh_link_text(LinkText id)
{
    switch (id) {
    case LinkText::Ready: return QStringLiteral("等待用户命令");
    case LinkText::CaptionInformation: return QStringLiteral("提示");
    case LinkText::CaptionError: return QStringLiteral("出错");
    case LinkText::CaptionCommError: return QStringLiteral("通信出错");
    case LinkText::PortNotOpen: return QStringLiteral("串口没有被打开");
    case LinkText::SendFormat: return QStringLiteral("串口发送的数据格式有问题！");
    case LinkText::SendFail: return QStringLiteral("串口发送失败！");
    case LinkText::CheckPort: return QStringLiteral("正在确认端口");
    case LinkText::CloseError: return QStringLiteral("通讯端口关闭错误！");
    case LinkText::PortClosed: return QStringLiteral("通信端口已关闭");
    case LinkText::OpenError: return QStringLiteral("通讯端口打开错误！");
    case LinkText::StartExecute: return QStringLiteral("开始执行命令");
    case LinkText::CannotOpen: return QStringLiteral("通信端口不能被打开");
    case LinkText::Resetting: return QStringLiteral("正在复位硬件......");
    case LinkText::SwitchPort: return QStringLiteral("开始切换端口");
    case LinkText::NoBoard:
        // One item per line joined by \r\n, with a leading space on the continuation lines under
        // item 1.
        return QStringLiteral("硬件没有连接,可能造成的原因有：\r\n1.编程器没有连接或编程器没有上电\r\n 可重新连接硬件3-5秒后执行“设置”菜单\r\n 下“自动查找硬件”命令试试\r\n2.USB驱动程序没有装好\r\n3.连接电缆有问题或电脑端口有问题");
    case LinkText::CommFailed: return QStringLiteral("通信失败");
    case LinkText::NotConnected: return QStringLiteral("硬件没有连接,请重新复位硬件");
    case LinkText::NotConnectedVerify: return QStringLiteral("硬件未连接好,请先复位硬件");
    case LinkText::Finding: return QStringLiteral("正在自动查找硬件....");
    case LinkText::FindResults: return QStringLiteral("查找结果");
    case LinkText::FoundCaption: return QStringLiteral("找到硬件");
    // Each Found text ends with 连接在 and FoundSuffix supplies 上, so FoundN, a port name and
    // FoundSuffix read in that order make one sentence.
    case LinkText::Found1: return QStringLiteral("找到硬件TORVA-KESTOU2连接在");
    case LinkText::Found2: return QStringLiteral("找到硬件TORVA-MIRREN连接在");
    case LinkText::Found3: return QStringLiteral("找到硬件TORVA-PICSOLAN连接在");
    case LinkText::Found4: return QStringLiteral("找到硬件TORVABRESK编程开发板连接在");
    case LinkText::FoundSuffix: return QStringLiteral("上");
    case LinkText::NotFoundCaption: return QStringLiteral("没发现硬件");
    case LinkText::NotFound: return QStringLiteral("没有发现硬件,请确认:\r\n  1.硬件端口连接.\r\n  2.硬件电源.");
    case LinkText::ModelChosen1: return QStringLiteral("编程器TORVA-KESTO");
    case LinkText::ModelChosen2: return QStringLiteral("编程器TORVA-MIRREN");
    case LinkText::ModelChosen3: return QStringLiteral("编程器TORVA-PICSOLAN");
    case LinkText::ModelChosen4: return QStringLiteral("编程开发板TORVABRESK");
    case LinkText::ResettingModel: return QStringLiteral("正在复位硬件......");
    case LinkText::ReadingVersion: return QStringLiteral("正在读取硬件版本.....");
    case LinkText::VersionCaption: return QStringLiteral("硬件版本");
    case LinkText::VersionText: return QStringLiteral("当前编程器硬件版本:");
    // Stacked case labels fall through to one return, so the plain and by-reset ids of each model
    // share a single literal.
    case LinkText::Connected1:
    case LinkText::ConnectedByReset1: return QStringLiteral("编程器TORVAKESTOU2:已连接");
    case LinkText::Connected2:
    case LinkText::ConnectedByReset2: return QStringLiteral("编程器TORVAMIRREN:已连接");
    case LinkText::Connected3:
    case LinkText::ConnectedByReset3: return QStringLiteral("编程器TORVA-PICSOLAN:已连接");
    case LinkText::Connected4:
    case LinkText::ConnectedByReset4: return QStringLiteral("编程开发板TORVABRESK:已连接");
    case LinkText::Failed1: return QStringLiteral("编程器TORVAKESTOU2:连接失败");
    case LinkText::Failed2: return QStringLiteral("编程器TORVAMIRREN:连接失败");
    case LinkText::Failed3: return QStringLiteral("编程器TORVA-PICSOLAN:连接失败");
    case LinkText::Failed4: return QStringLiteral("编程开发板TORVABRESK:连接失败");
    case LinkText::Closed1: return QStringLiteral("编程器TORVAKESTOU2:未连接");
    case LinkText::Closed2: return QStringLiteral("编程器TORVAMIRREN:未连接");
    case LinkText::Closed3: return QStringLiteral("编程器TORVA-PICSOLAN:未连接");
    case LinkText::Closed4: return QStringLiteral("编程开发板TORVABRESK:未连接");
    case LinkText::ReceiveError:
        return QStringLiteral("接收数据出错\r\n1.重新执行相关操作\r\n2.复位硬件或重启软件试试\r\n3.升级硬件，方法见帮助菜单");
    // Two placeholders: chained arg calls fill the lowest number first, so text.arg("X").arg("Y")
    // puts X at %1 and Y at %2.
    case LinkText::InvalidRecord: return QStringLiteral("器件库中%1的参数%2有误，无法编程");
    case LinkText::SoundError: return QStringLiteral("windows发音出现错误\r\n建议将[设置]菜单下的[静音]有效");
    case LinkText::UpgradeCaption: return QStringLiteral("询问");
    // %1 follows the letter V directly, so arg("5") yields …V5版本.
    case LinkText::UpgradeQuestion: return QStringLiteral("你是否要升级硬件到V%1版本");
    case LinkText::WrongModel: return QStringLiteral("编程器型号不对，请先选择正确的编程器型号");
    case LinkText::FirmwareNotValid: return QStringLiteral("固件文件%1格式不对");
    case LinkText::UpgradeStart: return QStringLiteral("开始升级硬件....");
    case LinkText::UpgradeTesting: return QStringLiteral("开始测试升级是否成功...");
    case LinkText::UpgradeResult: return QStringLiteral("硬件升级结果");
    case LinkText::UpgradeFailed: return QStringLiteral("升级硬件失败,请复位硬件后重复升级动作");
    case LinkText::UpgradeDone: return QStringLiteral("升级硬件成功,当前硬件版本:");
    }
    // Reached only when no case matches id; the caller then receives an empty QString.
    return {};
}

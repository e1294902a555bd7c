#include "link/config_block.h"

namespace {

// The answer byte that opens the block.
const QLatin1StringView block_answer("43");

} // namespace

QString ConfigBlock::word(int k) const
{
    const QString low_first = words.mid(4 * qsizetype(k - 1), 4);
    return low_first.mid(2, 2) + low_first.left(2);
}

std::optional<ConfigBlock> parse_config_block(const QString& reply)
{
    if (reply.size() < ConfigBlock::digits || !reply.startsWith(block_answer))
        return std::nullopt;
    ConfigBlock block;
    block.text = reply.left(ConfigBlock::digits);
    block.device_id = reply.mid(2, 4);
    block.id_bytes = reply.mid(6, 16);
    block.words = reply.mid(22, 28);
    block.calibration = reply.mid(50, 2);
    block.spare = reply.mid(52, 2);
    return block;
}

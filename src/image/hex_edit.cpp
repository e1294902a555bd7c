#include "image/hex_edit.h"

#include "catalogue/hex_text.h"

#include <QValidator>

#include <algorithm>

namespace {

class FilterValidator : public QValidator {
public:
    FilterValidator(EntryEdit::Filter filter, QObject* parent) : QValidator(parent), filter_(std::move(filter)) {}
    void set_filter(EntryEdit::Filter filter) { filter_ = std::move(filter); }

    State validate(QString& input, int& pos) const override
    {
        const std::optional<QString> held = filter_(input);
        if (!held)
            return Invalid;
        // The cursor stays after what the filter kept of the text before it.
        if (*held != input) {
            const std::optional<QString> before = filter_(QStringView(input).left(pos));
            input = *held;
            pos = int(std::min<qsizetype>(before ? before->size() : input.size(), input.size()));
        }
        return Acceptable;
    }

private:
    EntryEdit::Filter filter_;
};

EntryEdit::Filter hex_filter(int width)
{
    return [width](QStringView text) { return hex_entry(text, width); };
}

} // namespace

EntryEdit::EntryEdit(Filter filter, QWidget* parent) : QLineEdit(parent)
{
    // No maximum length: Qt would cut a paste to it, and an over-long paste
    // is refused whole instead.
    setValidator(new FilterValidator(std::move(filter), this));
}

void EntryEdit::set_filter(Filter filter)
{
    static_cast<FilterValidator*>(const_cast<QValidator*>(validator()))->set_filter(std::move(filter));
}

HexEdit::HexEdit(int width, QWidget* parent) : EntryEdit(hex_filter(width), parent), width_(width) {}

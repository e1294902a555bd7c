#include "image/hex_edit.h"

#include "catalogue/hex_text.h"

#include <QValidator>

namespace {

class HexValidator : public QValidator {
public:
    HexValidator(int width, QObject* parent) : QValidator(parent), width_(width) {}
    void set_width(int width) { width_ = width; }

    State validate(QString& input, int& pos) const override
    {
        const std::optional<QString> held = hex_entry(input, width_);
        if (!held)
            return Invalid;
        // The cursor stays after the digits that were before it.
        if (*held != input) {
            const qsizetype before = hex_entry(QStringView(input).left(pos), input.size()).value_or(QString()).size();
            input = *held;
            pos = int(std::min<qsizetype>(before, input.size()));
        }
        return Acceptable;
    }

private:
    int width_;
};

} // namespace

HexEdit::HexEdit(int width, QWidget* parent) : QLineEdit(parent)
{
    // No maximum length: Qt would cut a paste to it, and an over-long paste
    // is refused whole instead.
    setValidator(new HexValidator(width, this));
    width_ = width;
}

void HexEdit::set_width(int width)
{
    static_cast<HexValidator*>(const_cast<QValidator*>(validator()))->set_width(width);
    width_ = width;
    setText(text().left(width));
}

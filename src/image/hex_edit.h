#pragma once
#include <QLineEdit>

// An entry field that holds only upper-case hex digits, at most `width` of
// them: a typed or pasted a-f becomes A-F, everything else is dropped, and a
// change that would leave more digits than the width is refused whole.
class HexEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit HexEdit(int width, QWidget* parent = nullptr);
    // A new width; the text is kept to it.
    void set_width(int width);
    int digits() const { return width_; }

private:
    int width_;
};

#pragma once
#include <QLineEdit>

#include <functional>
#include <optional>

// An entry field whose text passes a filter on every change, typed or
// pasted: the filter gives the text the field then holds, or nothing to
// refuse the change whole.
class EntryEdit : public QLineEdit {
    Q_OBJECT
public:
    using Filter = std::function<std::optional<QString>(QStringView)>;
    explicit EntryEdit(Filter filter, QWidget* parent = nullptr);
    void set_filter(Filter filter);
};

// An entry field that holds only upper-case hex digits, at most `width` of
// them: a typed or pasted a-f becomes A-F, everything else is dropped, and a
// change that would leave more digits than the width is refused whole.
class HexEdit : public EntryEdit {
    Q_OBJECT
public:
    explicit HexEdit(int width, QWidget* parent = nullptr);
    int digits() const { return width_; }

private:
    int width_;
};

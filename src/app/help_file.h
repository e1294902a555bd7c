#pragma once
#include <QString>

#include <functional>

struct Context;

// The help command: the edition's help file beside the program, handed to the
// desktop's viewer for its type.
class HelpFile {
public:
    explicit HelpFile(Context& ctx);

    // Opens a document with the desktop's viewer; false when nothing can open
    // it. The window sets the real one, tests their own; unset, nothing opens.
    std::function<bool(const QString& path)> open_document;

    QString path() const;
    // A missing file, or one that nothing opens, is said, rather than the
    // command doing nothing visible.
    void show_help_topics();

private:
    Context& ctx_;
};

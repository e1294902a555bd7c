/*
 * A Ui that records every call. Messages, questions and error reports each go to their own list.
 * The latest status, model line, port label and progress are kept, some with their histories. Most
 * calls also add a tagged entry to one ordered log: "message:", "question:", "error:", "status:",
 * "model:", dialogs and cursor changes. Questions and file dialogs are answered by taking scripted
 * answers from the front of their deques. Once a script is used up, a question gets false and a
 * dialog gets an empty name.
 */
#pragma once
#include "platform/ui.h"
#include "support/qt_print.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Records what the logic tells the user and answers its questions from a script.
class RecordingUi : public Ui {
public:
    // One shown box. Questions reuse this record with MsgIcon::None.
    struct Message {
        QString caption;
        QString text;
        MsgIcon icon;
    };

    std::vector<Message> messages;
    std::vector<Message> questions;
    QStringList error_reports;
    QStringList status_history;
    QString status;
    QString model_line;
    QString port_label;
    bool port_label_enabled = true;
    int progress = 0;
    int progress_max = 0;
    std::vector<int> progress_history; // every position set, in order
    // Counts calls to sync().
    int syncs = 0;
    // Answers for questions, in order; an empty script answers No.
    std::deque<bool> answers;
    // Called on every message box, e.g. to check the state at that moment.
    std::function<void(const Message&)> on_message;
    // Ordered log of everything, for sequence checks: "message:<text>", "status:<text>", ...
    QStringList log;

    void message(const QString& caption, const QString& text, MsgIcon icon) override
    {
        // on_message runs after both the push and the log entry, so a callback sees this message
        // already in `messages` and `log`.
        messages.push_back({.caption = caption, .text = text, .icon = icon});
        log << QStringLiteral("message:") + text;
        if (on_message)
            on_message(messages.back());
    }
    bool question(const QString& caption, const QString& text) override
    {
        questions.push_back({.caption = caption, .text = text, .icon = MsgIcon::None});
        log << QStringLiteral("question:") + text;
        if (answers.empty())
            return false;
        // Each answer is used once, from the front. With answers {true, false}, the first question
        // gets Yes, the second No, and any further question No.
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void error_report(const QString& text) override
    {
        error_reports << text;
        log << QStringLiteral("error:") + text;
    }
    void set_status(const QString& text) override
    {
        status = text;
        status_history << text;
        log << QStringLiteral("status:") + text;
    }
    void set_model_line(const QString& text) override
    {
        model_line = text;
        log << QStringLiteral("model:") + text;
    }
    // The port label, its enabled state and the progress maximum are kept without a log entry.
    void set_port_label(const QString& text) override { port_label = text; }
    void set_port_label_enabled(bool enabled) override { port_label_enabled = enabled; }
    void set_progress_max(int max) override { progress_max = max; }
    void set_progress(int position) override
    {
        progress = position;
        // Every position is kept, repeats included, so a test can check the whole sequence of
        // progress.
        progress_history.push_back(position);
    }
    void sync() override { ++syncs; }

    // Dialog answers, in order; an empty script cancels.
    std::deque<QString> open_answers;
    // Open and save dialogs each take from their own script, so their answers never mix.
    std::deque<QString> save_answers;
    QStringList dialog_filters;
    bool wait_cursor = false;
    QString open_file_name(const QString& filter) override
    {
        dialog_filters << filter;
        log << QStringLiteral("open-dialog");
        return take(open_answers);
    }
    QString save_file_name(const QString& filter, const QString& default_suffix) override
    {
        // A save dialog records its filter together with its suffix. For example, filter F and
        // suffix "hex" record "F default hex".
        dialog_filters << filter + QStringLiteral(" default ") + default_suffix;
        log << QStringLiteral("save-dialog");
        return take(save_answers);
    }
    void set_wait_cursor(bool on) override
    {
        wait_cursor = on;
        log << (on ? QStringLiteral("cursor:wait") : QStringLiteral("cursor:normal"));
    }

    // Shared by both dialogs: takes the front answer, or gives an empty QString once the script is
    // used up.
    static QString take(std::deque<QString>& answers)
    {
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }

    // Only the texts of `messages`, in order; questions are not included.
    QStringList message_texts() const
    {
        QStringList out;
        for (const auto& m : messages)
            out << m.text;
        return out;
    }
};

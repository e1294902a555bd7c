#include "app/upgrade_instructions.h"

#include "app/app_texts.h"
#include "state/edition.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The text field grows with the window; the button stays centred below it.
constexpr int margin = 8;
constexpr int button_w = 75;
constexpr int button_h = 25;
// A window of 400 x 240 outside has this client area.
constexpr QSize client(392, 210);

} // namespace

Tupdatafim::Tupdatafim(const Edition& ed, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ed.t(AppText::UpgradeCaption));
    memo1_ = new QPlainTextEdit(this);
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1_->setPlainText(ed.t(AppText::UpgradeText));
    ok_ = new QPushButton(ed.t(AppText::UpgradeClose), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumSize(2 * button_w, 4 * button_h);
    resize(client);
}

void Tupdatafim::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At the first size the field is 377 x 161.
    memo1_->setGeometry(margin, margin, width() - 2 * margin + 1, height() - 3 * margin - button_h);
    ok_->setGeometry((width() - button_w) / 2, height() - margin - button_h, button_w, button_h);
}

#include "app/main_window.h"

#include "app/app_texts.h"
#include "platform/edition.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

// The logic keeps Windows line breaks in its texts; Qt wants its own.
QString qt_lines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

QLabel* status_field(QWidget* parent, int x, int w)
{
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(x, 286, w, 19);
    return label;
}

} // namespace

TForm1::TForm1(const Edition& ed, const QString& program_dir, QWidget* parent)
    : QMainWindow(parent), ed_(ed),
      core_(std::make_unique<AppCore>(clock_, *this, ed, port_, lister_, program_dir))
{
    setWindowTitle(ed_.t(AppText::WindowCaption));
    build_menu();
    build_body();
    setFixedSize(671, 471 + menuBar()->sizeHint().height());

    core_->board_search.test_com();
    refill_port_box();
    core_->start_link();
    sync();
}

TForm1::~TForm1()
{
    core_->ctx.app_closing = true;
}

void TForm1::build_menu()
{
    QMenu* file = menuBar()->addMenu(ed_.t(AppText::MenuFile));
    QAction* exit = file->addAction(ed_.t(AppText::MenuExit));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* option = menuBar()->addMenu(ed_.t(AppText::MenuOption));
    QMenu* models = option->addMenu(ed_.t(AppText::MenuSelectProgrammer));
    const AppText model_items[] = {AppText::MenuModel1, AppText::MenuModel2, AppText::MenuModel3, AppText::MenuModel4};
    for (int m = 1; m <= 4; ++m) {
        QAction* a = models->addAction(ed_.t(model_items[m - 1]));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, m] {
            core_->board_search.choose_model(m);
            sync();
        });
        model_actions_[m - 1] = a;
    }
    n16_ = option->addAction(ed_.t(AppText::MenuResetProgrammer));
    connect(n16_, &QAction::triggered, this, [this] { core_->link.N16Click(); });
    n18_ = option->addAction(ed_.t(AppText::MenuTurnSerialOff));
    n18_->setCheckable(true);
    connect(n18_, &QAction::triggered, this, [this] {
        core_->link.N18Click();
        sync();
    });
    QAction* n29 = option->addAction(ed_.t(AppText::MenuFindBoard));
    connect(n29, &QAction::triggered, this, [this] { core_->board_search.N29Click(); });

    QMenu* help = menuBar()->addMenu(ed_.t(AppText::MenuHelp));
    QAction* n26 = help->addAction(ed_.t(AppText::MenuVersion));
    connect(n26, &QAction::triggered, this, [this] { core_->board_search.N26Click(); });
}

void TForm1::build_body()
{
    auto* body = new QWidget(this);
    setCentralWidget(body);

    auto* port_group = new QGroupBox(ed_.t(AppText::PortSelector), body);
    port_group->setGeometry(312, 0, 105, 49);
    cmbbxcomnum_ = new QComboBox(port_group);
    cmbbxcomnum_->setGeometry(8, 20, 89, 21);
    cmbbxcomnum_->setEditable(true);
    connect(cmbbxcomnum_, &QComboBox::activated, this, &TForm1::port_box_activated);

    auto* image = new QWidget(body);
    image->setGeometry(0, 56, 489, 321);
    label5_ = status_field(image, 0, 60);
    label5_->setText(ed_.t(AppText::PortLabelInitial));
    label10_ = status_field(image, 62, 170);
    label11_ = status_field(image, 234, 140);
    progress_ = new QProgressBar(image);
    progress_->setGeometry(376, 286, 110, 19);
    progress_->setTextVisible(false);
    progress_->setMaximum(32);
}

void TForm1::refill_port_box()
{
    // Setting the box from code must not count as the user's choice.
    filling_ports_ = true;
    cmbbxcomnum_->clear();
    cmbbxcomnum_->addItems(core_->board_search.port_items);
    cmbbxcomnum_->setEditText(core_->board_search.port_text);
    filling_ports_ = false;
}

void TForm1::port_box_activated(int index)
{
    if (filling_ports_ || index < 0)
        return;
    core_->board_search.port_text = cmbbxcomnum_->itemText(index);
    core_->link.cmbbxcomnumChange(core_->board_search.port_text);
}

void TForm1::message(const QString& caption, const QString& text, MsgIcon icon)
{
    QMessageBox::Icon qicon = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::None: qicon = QMessageBox::NoIcon; break;
    case MsgIcon::Information: qicon = QMessageBox::Information; break;
    case MsgIcon::Warning: qicon = QMessageBox::Warning; break;
    case MsgIcon::Error: qicon = QMessageBox::Critical; break;
    }
    QMessageBox box(qicon, caption, qt_lines(text), QMessageBox::Ok, this);
    box.exec();
}

bool TForm1::question(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, qt_lines(text), QMessageBox::Yes | QMessageBox::No, this);
    return box.exec() == QMessageBox::Yes;
}

void TForm1::error_report(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, windowTitle(), qt_lines(text), QMessageBox::Ok, this);
    box.exec();
}

void TForm1::set_status(const QString& text) { label11_->setText(text); }
void TForm1::set_model_line(const QString& text) { label10_->setText(text); }
void TForm1::set_port_label(const QString& text) { label5_->setText(text); }
void TForm1::set_port_label_enabled(bool enabled) { label5_->setEnabled(enabled); }
void TForm1::set_progress_max(int max) { progress_->setMaximum(max); }
void TForm1::set_progress(int position) { progress_->setValue(position); }

void TForm1::sync()
{
    n18_->setChecked(core_->link.port_released);
    for (int m = 1; m <= 4; ++m)
        model_actions_[m - 1]->setChecked(core_->link.prog_type == m);
    if (cmbbxcomnum_->currentText() != core_->board_search.port_text || cmbbxcomnum_->count() != core_->board_search.port_items.size())
        refill_port_box();
}

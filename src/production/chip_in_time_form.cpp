/*
 * A modal dialog that edits ProductionState::chip_in_time with a slider held to
 * min_chip_in_time..max_chip_in_time. The label shows the slider's position and follows every move
 * of it. OK writes the position back and accepts; Cancel rejects and leaves the state as it was.
 */
#include "production/chip_in_time_form.h"

#include "production/production_state.h"
#include "production/production_texts.h"
#include "state/edition.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

Tchipintime_form::Tchipintime_form(ProductionState& state, const Edition& ed, QWidget* parent)
    : QDialog(parent), state_(state), ed_(ed)
{
    setWindowTitle(ed.t(ProductionText::ChipInTimeCaption));
    setFixedSize(300, 130);
    Label1 = new QLabel(this);
    Label1->setGeometry(16, 12, 270, 20);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setGeometry(16, 40, 268, 30);
    TrackBar1->setRange(min_chip_in_time, max_chip_in_time);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setPageStep(1);
    // A stored value outside the range, say 0 or 15, is shown as 1 or 10. It is written back only
    // if OK is pressed.
    TrackBar1->setValue(std::clamp(state.chip_in_time, min_chip_in_time, max_chip_in_time));
    // setValue above runs before the valueChanged connection below, so the label has to be filled
    // here once by hand.
    show_chip_in_time();
    Button1 = new QPushButton(ed.t(ProductionText::ChipInTimeOk), this);
    Button2 = new QPushButton(ed.t(ProductionText::ChipInTimeCancel), this);
    Button1->setGeometry(60, 88, 75, 26);
    Button2->setGeometry(165, 88, 75, 26);
    Button1->setDefault(true);
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { show_chip_in_time(); });
    connect(Button1, &QPushButton::clicked, this, [this] { store_chip_in_time(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tchipintime_form::show_chip_in_time()
{
    Label1->setText(ed_.t(ProductionText::ChipInTimeLabel).arg(TrackBar1->value()));
}

void Tchipintime_form::store_chip_in_time()
{
    state_.chip_in_time = TrackBar1->value();
    accept();
}

/*
 * Builds a fixed-size about dialog entirely from absolute coordinates, with every text taken from
 * the edition. A raised panel holds a sunken logo frame, a bold navy product line that shrinks to
 * fit its width, the maker as a picture or as text, and four contact rows of label and value; an
 * OK button accepts the dialog. The two anonymous helpers create each named label at its
 * rectangle, and showEvent centres the finished frame on the screen's available area.
 */
#include "app/about_box.h"

#include "app/app_texts.h"
#include "app/pictures.h"
#include "state/edition.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Creates a child QLabel at a fixed rectangle; the parent owns it and frees it with the dialog,
// and the object name lets it be found by name.
QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(place);
    return l;
}

// Goes through label with empty text, then sets the pixmap centred, so a picture smaller than the
// rectangle sits in its middle.
QLabel* picture(QWidget* parent, const char* name, const QPixmap& pixmap, const QRect& place)
{
    QLabel* l = label(parent, name, QString(), place);
    l->setPixmap(pixmap);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TAboutBox::TAboutBox(const Edition& ed, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ed.t(AppText::AboutCaption));
    // Every child below is placed by coordinates that assume exactly this client size.
    setFixedSize(298, 212);

    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(8, 8, 281, 161);

    auto* frame = new QFrame(panel);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(8, 8, 64, 64);
    // The picture is inset 2 pixels on each side of the 64-pixel frame, leaving 60 by 60 inside
    // its border.
    picture(frame, "ProgramIcon", logo_picture(), QRect(2, 2, 60, 60));

    QLabel* product = label(panel, "ProductName", ed.t(AppText::AboutProduct), QRect(80, 10, 195, 18));
    QFont bold = product->font();
    bold.setBold(true);
    // The line keeps to its place whatever the desktop's font: it shrinks to fit.
    while (QFontMetrics(bold).horizontalAdvance(product->text()) > product->width() && bold.pointSizeF() > 6)
        bold.setPointSizeF(bold.pointSizeF() - 0.5);
    // The font is applied once, after the loop, in steps of 0.5 point; it stops at 6 points even
    // if the text is still wider than 195 pixels.
    product->setFont(bold);
    QPalette navy = product->palette();
    // QLabel draws its text in the WindowText role, so changing only that role colours the text
    // and leaves the background alone.
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    product->setPalette(navy);

    // With the picture, the maker's name is kept as its tooltip, so the name can still be read as
    // text.
    if (ed.maker_name_picture) {
        QLabel* maker = picture(panel, "MakerName", maker_name_picture(), QRect(80, 36, 190, 32));
        maker->setToolTip(ed.t(AppText::AboutMaker));
    } else {
        label(panel, "MakerName", ed.t(AppText::AboutMaker), QRect(80, 44, 195, 18));
    }

    // Each row pairs the text id of a caption with the text id of its value.
    const struct {
        AppText label, content;
    } contacts[] = {
        {.label = AppText::AboutTelLabel, .content = AppText::AboutTel},
        {.label = AppText::AboutFaxLabel, .content = AppText::AboutFax},
        {.label = AppText::AboutWebLabel, .content = AppText::AboutWeb},
        {.label = AppText::AboutEmailLabel, .content = AppText::AboutEmail},
    };
    // Rows start at y 80, 99, 118 and 137; the last ends at 155, inside the panel's 161-pixel
    // height.
    int y = 80;
    for (const auto& c : contacts) {
        label(panel, "ContactLabel", ed.t(c.label), QRect(10, y, 48, 18));
        // The value can be selected with the mouse, so a number or address can be copied.
        label(panel, "ContactLine", ed.t(c.content), QRect(58, y, 215, 18))
            ->setTextInteractionFlags(Qt::TextSelectableByMouse);
        y += 19;
    }

    auto* ok = new QPushButton(ed.t(AppText::AboutOk), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(111, 178, 75, 25);
    // Default, so Enter closes the dialog through accept.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // screen() can be null; the window then stays where it was placed.
    if (const QScreen* s = screen()) {
        // frameGeometry includes the window decorations, so the whole frame, title bar included,
        // is what gets centred.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

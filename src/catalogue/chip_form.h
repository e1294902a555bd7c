#pragma once
#include "catalogue/socket_picture.h"

#include <QDialog>
#include <QWidget>

struct Edition;

// Draws the 40-pin socket with the chip in its place, or the ICSP connector.
class SocketView : public QWidget {
public:
    SocketView(const SocketPlacement& placement, const QString& lever_text, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {115, 260}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paint_socket(class QPainter& p);
    void paint_icsp(class QPainter& p);

    SocketPlacement placement_;
    QString lever_;
};

// The socket placement window: modal, freed when closed.
class Tchip_form : public QDialog {
public:
    Tchip_form(const SocketPicture& picture, const Edition& ed, QWidget* parent = nullptr);
};

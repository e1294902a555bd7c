#include "image/editable_combo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Qt would match the typed text to a list entry on Return and run the change
// once more: the box never sees Return, its window does.
class ReturnToWindow : public QObject {
public:
    explicit ReturnToWindow(QComboBox* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (QWidget* window = box_->window(); window && window != box_)
                    QCoreApplication::sendEvent(window, event);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* box_;
};

} // namespace

void make_editable(QComboBox* box)
{
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->installEventFilter(new ReturnToWindow(box));
}

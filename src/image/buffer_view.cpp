/*
 * Puts a BufferImage on screen. BufferGridModel hands the view the image's cell texts and colours,
 * BufferView shows them as a fixed, uneditable monospaced grid through a custom delegate, and
 * ImageValuesPanel shows the image's labels beside a checksum button. The model and the panel each
 * register an observer with the image when built and remove it when destroyed, so the image must
 * outlive both. A layout change resets the model, a burst of cell changes becomes one queued
 * dataChanged, and a label change refreshes the panel.
 */
#include "image/buffer_view.h"

#include "image/buffer_presentation.h"
#include "image/image_texts.h"
#include "state/controls.h"
#include "state/edition.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// data() returns these colours: red for header text, blue on silver for the serial range.
const QColor kHeaderText(255, 0, 0);
const QColor kSerialText(0, 0, 255);
const QColor kSerialBack(192, 192, 192);

// Fills the cell with its background and draws its text centred at the top;
// no focus frame, no selection.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QVariant back = index.data(Qt::BackgroundRole);
        const QVariant fore = index.data(Qt::ForegroundRole);
        // Every cell is filled, with the palette's Base colour when the model gives no background,
        // so no cell keeps stale pixels.
        painter->fillRect(option.rect, back.isValid() ? back.value<QColor>() : option.palette.color(QPalette::Base));
        const QString text = index.data(Qt::DisplayRole).toString();
        // An empty cell gets only its fill.
        if (text.isEmpty())
            return;
        painter->setPen(fore.isValid() ? fore.value<QColor>() : option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs, text);
    }
};

// Every label is 14 px high; the caller sets its text.
QLabel* value_label(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(x, y, w, 14);
    return label;
}

} // namespace

// ---- BufferGridModel ----

BufferGridModel::BufferGridModel(BufferImage& image, QObject* parent)
    : QAbstractTableModel(parent), image_(image)
{
    // The observer id is kept for unobserve in the destructor, because the lambda captures this.
    observer_ = image_.observe([this](ImageChange change) { image_changed(change); });
}

BufferGridModel::~BufferGridModel() { image_.unobserve(observer_); }

int BufferGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: child indices have no rows.
    return parent.isValid() ? 0 : image_.row_count();
}

int BufferGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : BufferImage::kColumns;
}

QVariant BufferGridModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole: return image_.cell(row, col);
    case Qt::ForegroundRole:
        // The serial check comes first, so a cell that passes both tests paints as serial.
        if (serial_highlight(image_, row, col))
            return kSerialText;
        if (header_text(image_, row, col))
            return kHeaderText;
        // An empty variant lets the delegate fall back to the palette.
        return {};
    case Qt::BackgroundRole:
        if (serial_highlight(image_, row, col))
            return kSerialBack;
        return {};
    default: return {};
    }
}

Qt::ItemFlags BufferGridModel::flags(const QModelIndex&) const { return Qt::ItemIsEnabled; }

void BufferGridModel::image_changed(ImageChange change)
{
    switch (change) {
    // The image must send LayoutAboutToChange before Layout so that begin and end reset pair up.
    case ImageChange::LayoutAboutToChange: beginResetModel(); break;
    case ImageChange::Layout: endResetModel(); break;
    case ImageChange::Cells:
        // The queued call runs only after control returns to the event loop, so a thousand Cells
        // changes in one command yield one dataChanged.
        if (!repaint_pending_) {
            repaint_pending_ = true;
            QMetaObject::invokeMethod(this, &BufferGridModel::repaint_cells, Qt::QueuedConnection);
        }
        break;
    case ImageChange::Labels: break; // the label panel shows them
    }
}

void BufferGridModel::repaint_cells()
{
    // The flag is cleared before emitting, so a change that arrives during the repaint schedules
    // another.
    repaint_pending_ = false;
    // With no rows, index(-1, ...) would be invalid, so nothing is emitted.
    if (image_.row_count() > 0)
        emit dataChanged(index(0, 0), index(image_.row_count() - 1, BufferImage::kColumns - 1));
}

// ---- BufferView ----

BufferView::BufferView(BufferImage& image, QWidget* parent)
    : QTableView(parent), model_(new BufferGridModel(image, this))
{
    setObjectName(QStringLiteral("StringGrid1"));
    setModel(model_);
    setItemDelegate(new GridCellDelegate(this));

    // "Courier New" where it exists, else its metric twin.
    QFont f(QStringLiteral("Courier New"));
    // The first family available on the system is used.
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
    f.setStyleHint(QFont::TypeWriter);
    // A pixel size rather than a point size keeps the text fitted to the fixed pixel column widths
    // on any screen density.
    f.setPixelSize(11);
    setFont(f);

    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // No editing, selection or focus: the grid only reflects the image.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // A minimum of 0 lets rows be 15 px and column 18 be 0 px.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(15);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    set_column_widths();
    // A new row count resets the header and with it the widths.
    connect(model_, &QAbstractItemModel::modelReset, this, &BufferView::set_column_widths);
}

void BufferView::set_column_widths()
{
    // Column 0 is 48 px, data columns 1..8 are 34 px, column 9 is 13 px, columns 10..17 are 14 px
    // each, and column 18 takes no space.
    setColumnWidth(0, 48);
    for (int col = 1; col <= 8; ++col)
        setColumnWidth(col, 34);
    setColumnWidth(9, 13);
    for (int col = 10; col <= 17; ++col)
        setColumnWidth(col, 14);
    setColumnWidth(18, 0);
}

// ---- ImageValuesPanel ----

ImageValuesPanel::ImageValuesPanel(BufferImage& image, const Edition& ed, QWidget* parent)
    : QWidget(parent), image_(image)
{
    // The window's small dialog font.
    QFont f = font();
    // The same 11-pixel size as the grid.
    f.setPixelSize(11);
    setFont(f);

    button6_ = new QPushButton(ed.t(ImageText::CalcChecksumButton), this);
    button6_->setObjectName(QStringLiteral("Button6"));
    button6_->setGeometry(6, 3, 100, 22);
    // No busy check: the checksum may be looked at while a command runs.
    connect(button6_, &QPushButton::clicked, this, [this] { image_.show_checksum(); });

    lab_checksum_ = value_label(this, "lab_checksum", 6, 28, 156);
    lab_fuse_title_ = value_label(this, "lab_fuse", 6, 43, 156);
    lab_fuse_title_->setText(ed.t(ImageText::ConfigWordTitle));
    // names[0] is a placeholder so that index k matches label k; lab_fuse_[0] stays null.
    static const char* const names[] = {"", "lab_fuse1", "lab_fuse2", "lab_fuse3", "lab_fuse4",
                                        "lab_fuse5", "lab_fuse6", "lab_fuse7"};
    for (int k = 1; k <= 7; ++k) {
        const int slot = k - 1;
        // Three labels a line: k=5 gives slot 4, placed at x=6+52=58, y=57+14=71.
        lab_fuse_[size_t(k)] = value_label(this, names[k], 6 + (slot % 3) * 52, 57 + (slot / 3) * 14, 50);
    }
    label17_ = value_label(this, "Label17", 6, 100, 156);
    label17_->setText(ed.t(ImageText::UserIdTitle));
    lab_id1_ = value_label(this, "lab_id1", 6, 113, 156);
    lab_cal_ = value_label(this, "lab_cal", 6, 127, 156);
    lab_band_ = value_label(this, "lab_band", 6, 141, 156);

    // Only label changes concern the panel; the grid model handles cells and layout.
    observer_ = image_.observe([this](ImageChange change) {
        if (change == ImageChange::Labels)
            refresh();
    });
    // The first fill, so the panel shows the image before any change arrives.
    refresh();
}

ImageValuesPanel::~ImageValuesPanel() { image_.unobserve(observer_); }

void ImageValuesPanel::refresh()
{
    lab_checksum_->setText(image_.lab_checksum());
    for (int k = 1; k <= 7; ++k) {
        lab_fuse_[size_t(k)]->setText(image_.lab_fuse(k));
        // Each fuse label follows the image's own enabled state; show_enabled leaves these labels
        // alone.
        lab_fuse_[size_t(k)]->setEnabled(image_.fuse_enabled(k));
    }
    lab_id1_->setText(image_.lab_id1());
    lab_cal_->setText(image_.lab_cal());
    lab_band_->setText(image_.lab_band());
}

void ImageValuesPanel::show_enabled(const Controls& controls)
{
    lab_fuse_title_->setEnabled(controls.lab_fuse.enabled);
    label17_->setEnabled(controls.user_id_title.enabled);
    lab_id1_->setEnabled(controls.lab_id1.enabled);
    lab_cal_->setEnabled(controls.lab_cal.enabled);
    lab_band_->setEnabled(controls.lab_band.enabled);
}

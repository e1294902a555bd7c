#pragma once
#include "image/image_model.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
struct Controls;
struct Edition;

// The buffer grid's cells as a table model: it reads the image's texts when
// the view paints, so no item exists per cell.
class BufferGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BufferGridModel(BufferImage& image, QObject* parent = nullptr);
    ~BufferGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void image_changed(ImageChange change);
    void repaint_cells();

    BufferImage& image_;
    int observer_ = 0;
    // Cell writes come by the thousand; the view repaints once for all of them.
    bool repaint_pending_ = false;
};

// StringGrid1: the image as the main window shows it. Nothing can be edited
// or visibly selected; the image changes only through the commands.
class BufferView : public QTableView {
    Q_OBJECT
public:
    explicit BufferView(BufferImage& image, QWidget* parent = nullptr);
    BufferGridModel* grid_model() const { return model_; }

private:
    void set_column_widths();

    BufferGridModel* model_;
};

// The image's labels on the right-hand panel, with the checksum button Button6.
class ImageValuesPanel : public QWidget {
    Q_OBJECT
public:
    ImageValuesPanel(BufferImage& image, const Edition& ed, QWidget* parent = nullptr);
    ~ImageValuesPanel() override;

    // Shows the image's captions and the configuration words' enabled states.
    void refresh();
    // The labels a chip choice greys or enables.
    void show_enabled(const Controls& controls);

private:
    BufferImage& image_;
    int observer_ = 0;
    QPushButton* button6_;
    QLabel* lab_checksum_;
    std::array<QLabel*, 8> lab_fuse_{}; // [1..7]
    QLabel* lab_fuse_title_;
    QLabel* label17_;
    QLabel* lab_id1_;
    QLabel* lab_cal_;
    QLabel* lab_band_;
};

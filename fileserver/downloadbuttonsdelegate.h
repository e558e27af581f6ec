#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

// Paints the type icon of a remote entry over the standard cell of the icon column.
class DownloadButtonsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int iconSize = 18;

    explicit DownloadButtonsDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The image for an entry of the given type and name; null when the type has none.
    QPixmap iconFor(int type, const QString& name) const;

signals:
    void download(const QString& file);

private:
    QHash<QString, QPixmap> images; // by resource path, loaded once
};

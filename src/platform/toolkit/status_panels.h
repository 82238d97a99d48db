#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>

class QLabel;
class QStatusBar;
class QTimer;

namespace platform::toolkit {

// The panels of a status bar, numbered from 1 as VB numbers them. A Time or Date panel is
// kept current by the panels themselves; Text panels are written by code.
class StatusPanels : public QObject {
    Q_OBJECT
public:
    enum class Style { Text, Time, Date };
    struct Panel {
        Style style = Style::Text;
        int width = 100; // pixels
    };

    StatusPanels(QStatusBar* bar, const QList<Panel>& panels);

    int count() const { return int(labels_.size()); }
    // Throw platform::Failure for a panel that does not exist.
    QString text(int panel) const;
    void setText(int panel, const QString& text);
    QLabel* label(int panel) const;

    // Writes the Time and Date panels for `now`: "h:mm AM" and the short date form M/d/yyyy.
    void refresh(const QDateTime& now);

private:
    QList<QLabel*> labels_;
    QList<Style> styles_;
    QTimer* timer_;
};

} // namespace platform::toolkit

/*
 * Builds one sunken, fixed-width label per panel and rewrites the clock and date ones from a
 * one-second timer. Labels and styles are parallel lists filled together in the constructor, so
 * one index serves both; callers count from 1 and pass through the range check in label().
 */
#include "platform/toolkit/status_panels.h"
#include "platform/core/failure.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTimer>

namespace platform::toolkit {

StatusPanels::StatusPanels(QStatusBar* bar, const QList<Panel>& panels)
    : QObject(bar)
    , timer_(new QTimer(this))
{
    for (qsizetype i = 0; i < panels.size(); ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFixedWidth(panels[i].width);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        bar->addWidget(label);
        labels_.append(label);
        styles_.append(panels[i].style);
    }
    // The first timeout comes a second later, so the panels are filled now.
    refresh(QDateTime::currentDateTime());
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] { refresh(QDateTime::currentDateTime()); });
    timer_->start();
}

QLabel* StatusPanels::label(int panel) const
{
    if (panel < 1 || panel > labels_.size())
        throw platform::Failure(QStringLiteral("no status bar panel %1").arg(panel));
    return labels_[panel - 1];
}

QString StatusPanels::text(int panel) const
{
    return label(panel)->text();
}

void StatusPanels::setText(int panel, const QString& text)
{
    label(panel)->setText(text);
}

void StatusPanels::refresh(const QDateTime& now)
{
    // The C locale keeps the form whatever the user's language: 13:05 gives "1:05 PM", 9 March
    // 2024 gives "3/9/2024".
    const QLocale c = QLocale::c();
    for (qsizetype i = 0; i < labels_.size(); ++i) {
        if (styles_[i] == Style::Time)
            labels_[i]->setText(c.toString(now.time(), QStringLiteral("h:mm AP")));
        else if (styles_[i] == Style::Date)
            labels_[i]->setText(c.toString(now.date(), QStringLiteral("M/d/yyyy")));
    }
}

} // namespace platform::toolkit

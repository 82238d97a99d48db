#include "shell/main_window.h"
#include "shell/module1.h"

#include "platform/toolkit/forms.h"
#include "platform/toolkit/status_panels.h"

#include <QDate>
#include <QStatusBar>

namespace shell {

VELMAR_FORM(MDIForm1);

MDIForm1::MDIForm1()
{
    setCaption(QStringLiteral("سيستم فروش"));
    resize(1024, 720);
}

void MDIForm1::buildFrame()
{
    using platform::toolkit::StatusPanels;
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    panels_ = new StatusPanels(statusBar(), {{StatusPanels::Style::Time, 110},
                                             {StatusPanels::Style::Date, 110},
                                             {StatusPanels::Style::Text, 110},
                                             {StatusPanels::Style::Text, 220}});
}

void MDIForm1::Form_Activate()
{
    panels_->setText(3, shortDate(QDate::currentDate()));
    panels_->setText(4, Company_Title);
}

} // namespace shell

/*
 * Drives the entry window Form3 as a clerk would: typing, Enter, picked codes and clicks in the
 * grid. A test first stores its rows with motorcycle(), opens the window, fills in the day and
 * then the motorcycle, and reads back the boxes, the grid or the prompter. The messages are
 * written out here, so a text reworded in the window fails the tests that compare with them.
 */
#pragma once
// The daily production window on the shared production stores: its boxes, roads and messages.
#include "production_fixture.h"

#include "platform/toolkit/prompter.h"
#include "production/production_entry.h"
#include "production/production_texts.h"

#include <QTest>

namespace production_test {

using production::Form3;
using platform::toolkit::vbNo;
using platform::toolkit::vbOK;
using platform::toolkit::vbYes;

inline const QString kIncomplete = QStringLiteral("اطلاعات ناقص است");
inline const QString kInputCheck = QStringLiteral("كنترل اطلاعات ورودي");
// The trailing space is part of the message: the product code of the row found follows it, as in
// kAskEngine + "1102".
inline const QString kAskEngine = QStringLiteral("شماره موتور قبلا ثبت شده است. آيا ثبت شود؟ ");
inline const QString kAskSimilarEngine = QStringLiteral("مشابه اين شماره موتور قبلا ثبت شده است. آيا ثبت شود؟ ");
inline const QString kFrameRefused = QStringLiteral("شماره بدنه قبلا ثبت شده است. ");
inline const QString kAskFrame = QStringLiteral("شماره بدنه قبلا ثبت شده است. آيا ثبت شود؟ ");
inline const QString kAskSimilarFrame = QStringLiteral("مشابه اين شماره بدنه قبلا ثبت شده است. آيا ثبت شود؟ ");
inline const QString kDocOverwritten = QStringLiteral("شماره سند قبلا ثبت شده است.");
inline const QString kBadProduct = QStringLiteral("كد محصول غير معتبر ميباشد");
inline const QString kDeleteRecord = QStringLiteral("حذف ركورد");

class ProductionEntry : public ProductionTest {
protected:
    Form3& w() { return forms::get<Form3>(); }
    const Form3::Controls& c() { return w().controls(); }

    Form3& show() { return open<Form3>(); }

    // Date, model, product and design along the Enter road.
    void startDay(const QString& date = QStringLiteral("14030120"), const QString& product = QStringLiteral("1101"))
    {
        // The date is typed as digits with no slashes: 14030120 is stored as 1403/01/20.
        retype(c().Text9, date + QStringLiteral("\r"));
        retype(c().Text11, QStringLiteral("1403\r"));
        // Choosing the product also fills the prefix boxes, which is why 7000001 typed later is
        // stored as VM125E7000001.
        pick(c().Text8, product);
        pick(c().Combo2, QStringLiteral("10"));
    }

    // Engine and frame typed, colour chosen, then the document box visited for its proposal.
    void motorcycleNumbers(const QString& engine, const QString& frame)
    {
        retype(c().Text2, engine);
        retype(c().Text3, frame);
        pick(c().Combo1, QStringLiteral("01"));
    }

    // Document 41 stored the day before; the window open on motorcycle 42, which it numbers 42.
    void proposing42()
    {
        motorcycle(QStringLiteral("41"), QStringLiteral("1403/01/19"), QStringLiteral("VM125E7000041"),
                   QStringLiteral("NVM125 1403000041"));
        show();
        startDay();
        motorcycleNumbers(QStringLiteral("7000042"), QStringLiteral("1403000042"));
        // 41 is the largest number stored, so the proposal is 41 + 1. A failure here ends only
        // this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(c().Text7->text(), QStringLiteral("42"));
    }

    void clickRow(int row)
    {
        // Rows count from 0. The scroll comes first because visualRect gives a point outside the
        // viewport for a row that is out of view, and the click would miss it.
        QTableView* grid = c().DataGrid2;
        const QModelIndex index = grid->model()->index(row, 0);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }

    int gridRows() { return c().DataGrid2->model()->rowCount(); }
    QString gridCell(int row, int column)
    {
        // Columns are the model's, hidden ones included: the note is column 14 although fewer
        // columns are shown.
        return c().DataGrid2->model()->index(row, column).data().toString();
    }
};

} // namespace production_test

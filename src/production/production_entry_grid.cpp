/*
 * Keeps the daily production grid and the entry boxes in step through the recordset Rs2. Grid_Init
 * loads one day's rows and Srch loads the matches of a search; both reopen Rs2, go to the last row
 * through showGrid and dress the columns again with caption1. Choosing a row runs the other way:
 * DataGrid2_RowColChange moves Rs2 to that row and copies its values into the boxes. The flag
 * fillingGrid_ separates the two directions, so a selection made by showGrid is not read back as
 * the user's choice.
 */
#include "production/production_entry.h"
#include "production/daily_make.h"
#include "production/production_texts.h"
#include "production/register_numbers.h"

#include "platform/core/failure.h"
#include "platform/data/connection.h"
#include "platform/data/recordset_model.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"

#include <QHeaderView>
#include <QTableView>

namespace production {

using namespace platform::toolkit;
using platform::data::sqlText;

// ---- the grid ---------------------------------------------------------------------------

void Form3::showGrid()
{
    if (!c_.DataGrid2 || !model_)
        throw platform::Failure(QStringLiteral("the grid is not loaded"));
    // An empty day or search ends here, since the index of row -1 would be invalid.
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    // Raised around the selection because DataGrid2_RowColChange returns while it is set; without
    // it, loading the grid would overwrite what is typed in the boxes.
    fillingGrid_ = true;
    const QModelIndex last = model_->index(rows - 1, 0);
    c_.DataGrid2->setCurrentIndex(last);
    c_.DataGrid2->scrollTo(last);
    fillingGrid_ = false;
}

void Form3::Grid_Init()
{
    // The order matters: Rs2 is closed before it is opened for the day in Text9, and the captions
    // need the columns of the new result.
    silent({[this] { Rs2.Close(); },
            [this] { Rs2.Open(daily_make::ofDay(c_.Text9->Text())); },
            [this] { Rs2.MoveLast(); },
            [this] { showGrid(); },
            [this] { caption1(); }});
}

void Form3::Srch(const QString& column, const QString& typed)
{
    // The search boxes keep % and _ as wildcards: they are for finding, not for checking.
    silent({[this] { Rs2.Close(); },
            [&] { Rs2.Open(daily_make::search(column, typed)); },
            [this] { Rs2.MoveLast(); },
            [this] { showGrid(); },
            [this] { caption1(); }});
}

void Form3::caption1()
{
    if (!c_.DataGrid2 || !model_)
        return;
    QTableView* grid = c_.DataGrid2;
    platform::data::RecordsetModel* model = model_;
    // Throws for a position the result does not have; the attempt around each use confines that to
    // one column, so the remaining ones are still set.
    auto column = [&](int position) {
        if (position >= model->columnCount())
            throw platform::Failure(QStringLiteral("the grid has no column %1").arg(position));
        return position;
    };
    const QList<std::pair<int, QString>> captions = {
        {0, texts::kMakeDate},   {1, texts::kSystemCode}, {2, texts::kSystemName}, {3, texts::kEngineNo},
        {4, texts::kFrameNo},    {5, texts::kColourCode}, {7, texts::kColour},     {8, texts::kSystemCode},
        {9, texts::kSystem},     {10, texts::kModel},     {11, texts::kOfficeCode}, {13, texts::kOfficeName},
        {14, texts::kNotes}};
    for (const auto& [position, caption] : captions)
        attempt([&] { model->setCaption(column(position), caption); });
    // Columns 11 and 13 are hidden although they also get captions and widths.
    QList<int> hidden = {6, 12, 11, 13};
    for (int position = 15; position <= 26; ++position)
        hidden << position;
    for (int position : hidden)
        attempt([&] { grid->setColumnHidden(column(position), true); });
    const QList<std::pair<int, int>> widths = {{0, 1000}, {1, 650}, {2, 1900}, {3, 1150}, {4, 1800}, {5, 550}, {6, 800},
                                               {7, 650},  {8, 800}, {11, 850}, {12, 850}, {13, 1100}, {14, 800}};
    for (const auto& [position, width] : widths)
        attempt([&] { grid->horizontalHeader()->resizeSection(column(position), twips(width)); });
    // Fixed stops the user from dragging these widths; columns 9, 10 and 14 stay adjustable.
    for (int position : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13})
        attempt([&] { grid->horizontalHeader()->setSectionResizeMode(column(position), QHeaderView::Fixed); });
}

// The chosen motorcycle back into the boxes. Its stored numbers carry their prefixes, so the
// prefix boxes are emptied: saving the row again stores its numbers unchanged.
void Form3::DataGrid2_RowColChange()
{
    if (fillingGrid_ || !c_.DataGrid2)
        return;
    const QModelIndex current = c_.DataGrid2->currentIndex();
    if (!current.isValid())
        return;
    // Grid rows count from 0 and recordset positions from 1, so row 0 is position 1. If the move
    // fails the boxes keep their contents, rather than showing another row's values.
    if (!attempt([&] { Rs2.setAbsolutePosition(current.row() + 1); }))
        return;
    auto coded = [this](const QString& code, const QString& name) {
        return codedItem(textOrThrow(Rs2, code), textOrThrow(Rs2, name), 4);
    };
    // The prefix boxes are cleared last. With prefix AB left beside a stored engine number AB123,
    // the next save would compose ABAB123.
    silent({[&] { c_.Text8->setEditText(coded(QStringLiteral("pro_code"), QStringLiteral("Pro_Name"))); },
            [&] { c_.Text2->setText(textOrThrow(Rs2, QStringLiteral("motor_No"))); },
            [&] { c_.Text3->setText(textOrThrow(Rs2, QStringLiteral("Cover_No"))); },
            [&] { c_.Combo1->setEditText(coded(QStringLiteral("Color"), QStringLiteral("color_name"))); },
            [&] { c_.Combo2->setEditText(coded(QStringLiteral("design"), QStringLiteral("Design_Name"))); },
            [&] { c_.Text6->setText(textOrThrow(Rs2, QStringLiteral("note"))); },
            [&] { c_.Text7->setText(textOrThrow(Rs2, QStringLiteral("doc_no"))); },
            [&] { c_.Text9->setText(textOrThrow(Rs2, QStringLiteral("make_date"))); },
            [&] { c_.Text11->setText(textOrThrow(Rs2, QStringLiteral("Model"))); },
            [this] { c_.Text5->clear(); },
            [this] { c_.Text10->clear(); }});
    // Text7 now shows a stored row's number, so the window's own proposal is withdrawn, as it is
    // after a save.
    proposed_ = 0;
}

} // namespace production

#include "platform/core/typed_number.h"
#include "platform/data/recordset.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/record_fields.h"
#include "platform/toolkit/record_steps.h"
#include "support/store_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace platform::toolkit;
using platform::data::Recordset;
using velmar_test::StoreTest;

namespace {

using RecordFieldsTest = StoreTest;

const QList<RecordField> kFields = {
    {1, QStringLiteral("pro_code"), QStringLiteral("كد"), 0, true, QRect(3000, 300, 1500, 375), QRect(4600, 360, 900, 255)},
    {2, QStringLiteral("Pro_Name"), QStringLiteral("نام"), 10, false, QRect(300, 300, 1500, 375), QRect(1900, 360, 900, 255)},
    {5, QStringLiteral("tip"), QStringLiteral("تيپ"), 0, false, QRect(300, 900, 1500, 375), QRect(1900, 960, 900, 255)},
};

// The table lays out every box and caption by its number, in twips, with its length limit.
TEST_F(RecordFieldsTest, BuildsTheBoxesAndCaptionsOfTheTable)
{
    QWidget body;
    RecordFields fields(kFields);
    fields.build(&body);
    ASSERT_NE(fields.box(2), nullptr);
    EXPECT_EQ(fields.box(2)->objectName(), QStringLiteral("Text2"));
    EXPECT_EQ(fields.box(2)->geometry(), QRect(20, 20, 100, 25));
    EXPECT_EQ(fields.box(2)->maxLength(), 10);
    EXPECT_EQ(fields.label(5)->objectName(), QStringLiteral("Label5"));
    EXPECT_EQ(fields.label(5)->text(), QStringLiteral("تيپ"));
    EXPECT_EQ(fields.box(3), nullptr);
}

// Each control member takes the box of its name wherever its row stands: a row moved or
// inserted ahead of it leaves the member on its own box.
TEST_F(RecordFieldsTest, BindsEachMemberToItsNamedBoxInAnyRowOrder)
{
    const RecordField text = placedBox(QStringLiteral("Text1"), RecordField::Text, QRect(0, 0, 900, 300));
    const RecordField date = placedBox(QStringLiteral("Mask1"), RecordField::Date, QRect(0, 400, 900, 300));
    const RecordField list = placedBox(QStringLiteral("Combo1"), RecordField::List, QRect(0, 800, 900, 300));
    const RecordField other = placedBox(QStringLiteral("Text9"), RecordField::Text, QRect(0, 1200, 900, 300));
    const QList<QList<RecordField>> orders = {
        {text, date, list},
        {list, text, date},
        {other, date, text, list},
    };
    for (const QList<RecordField>& order : orders) {
        QWidget body;
        RecordFields fields(order);
        fields.build(&body);
        QLineEdit* textBox = nullptr;
        MaskedBox* dateBox = nullptr;
        QComboBox* listBox = nullptr;
        fields.bind({{"Text1", textBox}, {"Mask1", dateBox}, {"Combo1", listBox}});
        ASSERT_NE(dateBox, nullptr);
        EXPECT_EQ(textBox->objectName(), QStringLiteral("Text1"));
        EXPECT_EQ(dateBox->objectName(), QStringLiteral("Mask1"));
        EXPECT_EQ(listBox->objectName(), QStringLiteral("Combo1"));
    }
}

// A binding that names no box of the table, names one twice or puts a box into a member of
// another kind, and a table with two rows of one name, stop the window being built.
TEST_F(RecordFieldsTest, AFaultyBindingFailsWhenTheTableIsBuilt)
{
    const RecordField text = placedBox(QStringLiteral("Text1"), RecordField::Text, QRect(0, 0, 900, 300));
    const RecordField date = placedBox(QStringLiteral("Mask1"), RecordField::Date, QRect(0, 400, 900, 300));
    struct Case {
        const char* what;
        QList<RecordField> rows;
        std::function<void(const RecordFields&)> bind;
    };
    QLineEdit* textBox = nullptr;
    MaskedBox* dateBox = nullptr;
    const Case cases[] = {
        {"a name the table lacks", {text, date},
         [&](const RecordFields& f) { f.bind({{"Text1", textBox}, {"Mask2", dateBox}}); }},
        {"a name bound twice", {text, date},
         [&](const RecordFields& f) { f.bind({{"Text1", textBox}, {"Text1", textBox}, {"Mask1", dateBox}}); }},
        {"a text box into a date member", {text, date},
         [&](const RecordFields& f) { f.bind({{"Text1", dateBox}}); }},
        {"bound before the table is built", {text, date}, nullptr},
        {"two rows of one name", {text, date, text}, [&](const RecordFields& f) { f.bind({{"Text1", textBox}}); }},
    };
    for (const Case& c : cases) {
        QWidget body;
        RecordFields fields(c.rows);
        if (!c.bind) {
            EXPECT_THROW(fields.bind({{"Text1", textBox}}), std::logic_error) << c.what;
            continue;
        }
        EXPECT_THROW(
            {
                fields.build(&body);
                c.bind(fields);
            },
            std::logic_error)
            << c.what;
    }
}

// A row shown in the boxes (a NULL leaves its box as it was, the skipped box too) and the boxes
// written back, trimmed where the table says.
TEST_F(RecordFieldsTest, ShowsARowAndWritesItBack)
{
    stores.insert(QStringLiteral("produce"), {{"pro_code", "12"}, {"Pro_Name", "موتور"}, {"tip", QVariant()}});
    QWidget body;
    RecordFields fields(kFields);
    fields.build(&body);
    fields.box(1)->setText(QStringLiteral(" 12 "));
    fields.box(5)->setText(QStringLiteral("kept"));
    Recordset rs;
    prepareSkippingFailures(rs, stores.sql());
    ASSERT_TRUE(foundOrThrow(rs, QStringLiteral("select * from produce where pro_code = '12'")));
    fields.show(rs, 1);
    EXPECT_EQ(fields.box(1)->text(), QStringLiteral(" 12 "));
    EXPECT_EQ(fields.box(2)->text(), QStringLiteral("موتور"));
    EXPECT_EQ(fields.box(5)->text(), QStringLiteral("kept"));

    fields.box(2)->setText(QStringLiteral(" نو "));
    rs.MoveFirst();
    fields.write(rs);
    rs.Update();
    EXPECT_EQ(stores.scalar(QStringLiteral("select pro_code || '|' || Pro_Name || '|' || tip from produce")).toString(),
              QStringLiteral("12| نو |kept"));
}

// Every kind of box in one table, named as its window names it: each shows its column as its
// kind does, writes it back so, and clears to its own empty state; a box without a column is
// laid out and cleared but never shown or written.
TEST_F(RecordFieldsTest, EveryKindOfBoxShowsWritesAndClearsAsItsKindDoes)
{
    using F = RecordField;
    const QList<RecordField> table = {
        {0, QStringLiteral("motor_no"), QStringLiteral("موتور"), 0, true, QRect(300, 0, 1500, 315), QRect(1900, 30, 900, 255), F::Locked, QStringLiteral("txtMotor")},
        {0, QStringLiteral("Pelak_Serial"), {}, 0, false, QRect(300, 400, 1500, 315), {}, F::List, QStringLiteral("cmbSerial")},
        {0, QStringLiteral("Date"), QStringLiteral("تاريخ"), 0, false, QRect(300, 800, 1500, 315), QRect(1900, 830, 900, 255), F::Date, QStringLiteral("mskDate"), QStringLiteral("lblDate")},
        {0, QStringLiteral("Garanty"), QStringLiteral("گارانتي"), 0, false, QRect(300, 1200, 1500, 315), {}, F::Check, QStringLiteral("chkGaranty")},
        {0, {}, {}, 0, false, QRect(300, 1600, 1500, 315), {}, F::Text, QStringLiteral("txtNote")},
    };
    stores.insert(QStringLiteral("garanty"), {{"motor_no", "E1"}, {"Pelak_Serial", "12 ب"}, {"Garanty", 1}, {"Date", "1403/09/20"}});
    QWidget body;
    RecordFields fields(table);
    fields.build(&body);
    auto* motor = fields.box<QLineEdit>(QStringLiteral("txtMotor"));
    auto* serial = fields.box<QComboBox>(QStringLiteral("cmbSerial"));
    auto* date = fields.box<MaskedBox>(QStringLiteral("mskDate"));
    auto* check = fields.box<QCheckBox>(QStringLiteral("chkGaranty"));
    auto* note = fields.box<QLineEdit>(QStringLiteral("txtNote"));
    ASSERT_TRUE(motor && serial && date && check && note);
    EXPECT_TRUE(motor->isReadOnly());
    EXPECT_EQ(check->text(), QStringLiteral("گارانتي"));
    EXPECT_EQ(fields.label(QStringLiteral("mskDate"))->objectName(), QStringLiteral("lblDate"));
    EXPECT_EQ(fields.label(QStringLiteral("cmbSerial")), nullptr);
    EXPECT_EQ(body.findChild<QLabel*>(QStringLiteral("Label0"))->text(), QStringLiteral("موتور"));

    note->setText(QStringLiteral("kept"));
    Recordset rs;
    prepareSkippingFailures(rs, stores.sql());
    ASSERT_TRUE(foundOrThrow(rs, QStringLiteral("select * from garanty")));
    fields.show(rs);
    EXPECT_EQ(motor->text(), QStringLiteral("E1"));
    EXPECT_EQ(serial->currentText(), QStringLiteral("12 ب"));
    EXPECT_EQ(date->Text(), QStringLiteral("1403/09/20"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(note->text(), QStringLiteral("kept"));

    fields.clear({QStringLiteral("mskDate"), QStringLiteral("chkGaranty")});
    EXPECT_EQ(date->Text(), kEmptyDate);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(motor->text(), QStringLiteral("E1"));
    motor->setText(QStringLiteral(" E2 "));
    rs.MoveFirst();
    fields.write(rs);
    rs.Update();
    EXPECT_EQ(stores.scalar(QStringLiteral("select motor_no || '|' || Pelak_Serial || '|' || Garanty || '|' || Date from garanty"))
                  .toString(),
              QStringLiteral("E2|12 ب|0|") + kEmptyDate);

    // Every box but the one a look-up was typed in.
    fields.clear(fields.names({QStringLiteral("txtMotor")}));
    EXPECT_EQ(motor->text(), QStringLiteral(" E2 "));
    EXPECT_TRUE(note->text().isEmpty());
    fields.clear();
    EXPECT_TRUE(motor->text().isEmpty() && serial->currentText().isEmpty() && note->text().isEmpty());
}

// The windows that pick a place on disk lay out their lists and their progress bar from the same
// table: each caption stands on its box's line at its right, the bar waits hidden, and clearing
// the table leaves the lists as they are.
TEST_F(RecordFieldsTest, DiskListsAndProgressBarComeFromTheTable)
{
    using F = RecordField;
    QWidget body;
    RecordFields fields({
        placedBox(QStringLiteral("Drive1"), F::Drives, QRect(240, 240, 3600, 315), QStringLiteral("Label1"), QStringLiteral("درايو")),
        placedBox(QStringLiteral("Dir1"), F::Folders, QRect(240, 720, 3600, 2880)),
        placedBox(QStringLiteral("File1"), F::Files, QRect(240, 3720, 3600, 1500)),
        placedBox(QStringLiteral("Prog1"), F::Progress, QRect(120, 5400, 6480, 255)),
    });
    fields.build(&body);
    auto* drives = fields.box<QComboBox>(QStringLiteral("Drive1"));
    ASSERT_TRUE(drives && fields.box<QTreeView>(QStringLiteral("Dir1")) && fields.box<QListWidget>(QStringLiteral("File1")));
    EXPECT_GT(drives->count(), 0);
    EXPECT_EQ(fields.label(QStringLiteral("Drive1"))->objectName(), QStringLiteral("Label1"));
    EXPECT_EQ(fields.label(QStringLiteral("Drive1"))->geometry().topLeft(), QPoint(264, 16));
    EXPECT_EQ(fields.label(QStringLiteral("Dir1")), nullptr);
    auto* bar = fields.box<QProgressBar>(QStringLiteral("Prog1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->geometry(), QRect(8, 360, 432, 17));

    const QString drive = drives->currentText();
    fields.clear();
    EXPECT_EQ(drives->currentText(), drive);
}

// Options on one column are one choice: a row chooses the option of its value (any value other
// than 0 reads as 1, NULL as 0), the choice is written back as its value and none chosen writes 0; a date
// shown from a row takes what is typed next from its first place.
TEST_F(RecordFieldsTest, OptionsOnOneColumnShowAndWriteOneChoice)
{
    using F = RecordField;
    RecordField none = placedBox(QStringLiteral("Option2"), F::Option, QRect(3000, 0, 2000, 315));
    none.column = QStringLiteral("Garanty");
    none.caption = QStringLiteral("ندارد");
    none.value = 0;
    RecordField used = none;
    used.name = QStringLiteral("Option1");
    used.boxPlace.moveTop(400);
    used.value = 1;
    RecordField date = placedBox(QStringLiteral("Mask3"), F::Date, QRect(300, 400, 1380, 345));
    date.column = QStringLiteral("Date");
    QWidget body;
    RecordFields fields({none, used, date});
    fields.build(&body);
    auto* option2 = fields.box<QRadioButton>(QStringLiteral("Option2"));
    auto* option1 = fields.box<QRadioButton>(QStringLiteral("Option1"));
    auto* mask = fields.box<MaskedBox>(QStringLiteral("Mask3"));
    ASSERT_TRUE(option1 && option2 && mask);
    EXPECT_EQ(option2->text(), QStringLiteral("ندارد"));

    struct Case {
        QString engine;
        QVariant stored;
        bool none, used;
    };
    for (const Case& k : {Case{"E2", 2, false, true}, Case{"E0", 0, true, false}, Case{"EN", QVariant(), true, false},
                          Case{"E1", 1, false, true}}) {
        const QString& engine = k.engine;
        stores.insert(QStringLiteral("garanty"), {{"motor_no", engine}, {"Garanty", k.stored}, {"Date", "1403/09/20"}});
        Recordset rs;
        prepareSkippingFailures(rs, stores.sql());
        ASSERT_TRUE(foundOrThrow(rs, QStringLiteral("select * from garanty where motor_no = '%1'").arg(engine)));
        fields.show(rs);
        EXPECT_EQ(option2->isChecked(), k.none) << engine.toStdString();
        EXPECT_EQ(option1->isChecked(), k.used) << engine.toStdString();
        EXPECT_EQ(mask->cursorPosition(), 0);
    }

    // The other option chosen, then none: each written as the column's one value.
    struct Write {
        QRadioButton* pick;
        QString stored;
    };
    for (const Write& w : {Write{option2, QStringLiteral("0")}, Write{option1, QStringLiteral("1")}, Write{nullptr, QStringLiteral("0")}}) {
        fields.clear({QStringLiteral("Option1"), QStringLiteral("Option2")});
        EXPECT_FALSE(option1->isChecked() || option2->isChecked());
        if (w.pick)
            w.pick->click();
        Recordset rs;
        prepareSkippingFailures(rs, stores.sql());
        ASSERT_TRUE(foundOrThrow(rs, QStringLiteral("select * from garanty where motor_no = 'E1'")));
        fields.write(rs);
        rs.Update();
        EXPECT_EQ(stores.scalar(QStringLiteral("select Garanty from garanty where motor_no = 'E1'")).toString(), w.stored);
    }
}

// A box shown from a look-up's row is shown only when named and is never written: the plain
// show and the write are the written row's.
TEST_F(RecordFieldsTest, AShownOnlyBoxIsShownWhenNamedAndNeverWritten)
{
    using F = RecordField;
    stores.insert(QStringLiteral("garanty"), {{"motor_no", "E1"}, {"Pelak_Serial", "12 ب"}, {"doc_no", "7"}});
    QWidget body;
    RecordFields fields({
        placedBox(QStringLiteral("txtMotor"), F::Text, QRect(300, 0, 1500, 315)).on("motor_no"),
        placedBox(QStringLiteral("txtSerial"), F::Text, QRect(300, 400, 1500, 315)).shown("Pelak_Serial"),
        placedBox(QStringLiteral("txtDoc"), F::Text, QRect(300, 800, 1500, 315)).shown("doc_no"),
    });
    fields.build(&body);
    auto* motor = fields.box<QLineEdit>(QStringLiteral("txtMotor"));
    auto* serial = fields.box<QLineEdit>(QStringLiteral("txtSerial"));
    auto* doc = fields.box<QLineEdit>(QStringLiteral("txtDoc"));
    EXPECT_EQ(fields.shownOnly({QStringLiteral("txtDoc")}), QStringList{QStringLiteral("txtSerial")});

    Recordset rs;
    prepareSkippingFailures(rs, stores.sql());
    ASSERT_TRUE(foundOrThrow(rs, QStringLiteral("select * from garanty")));
    fields.show(rs);
    EXPECT_EQ(motor->text(), QStringLiteral("E1"));
    EXPECT_TRUE(serial->text().isEmpty() && doc->text().isEmpty());
    fields.show(rs, fields.shownOnly({QStringLiteral("txtDoc")}));
    EXPECT_EQ(serial->text(), QStringLiteral("12 ب"));
    EXPECT_TRUE(doc->text().isEmpty());

    motor->setText(QStringLiteral("E2"));
    serial->setText(QStringLiteral("typed"));
    doc->setText(QStringLiteral("8"));
    rs.MoveFirst();
    fields.write(rs);
    rs.Update();
    EXPECT_EQ(stores.scalar(QStringLiteral("select motor_no || '|' || Pelak_Serial || '|' || doc_no from garanty")).toString(),
              QStringLiteral("E2|12 ب|7"));
}

// A caption set above its box ends where its box ends, so a row of boxes reads with each
// caption over its own box.
TEST_F(RecordFieldsTest, ACaptionAboveItsBoxEndsWhereTheBoxEnds)
{
    QWidget body;
    RecordFields fields({boxBelowCaption(QStringLiteral("txtAmount"), RecordField::Text, QRect(11040, 2640, 1335, 375),
                                   QStringLiteral("Label4"), QStringLiteral("تعداد")),
                         boxBelowCaption(QStringLiteral("txtDesign"), RecordField::List, QRect(8400, 2640, 2535, 315),
                                   QStringLiteral("Label5"), QStringLiteral("طرح"), CaptionAbove{1500, 300, 255})});
    fields.build(&body);
    QLabel* amount = fields.label(QStringLiteral("txtAmount"));
    QLabel* design = fields.label(QStringLiteral("txtDesign"));
    ASSERT_TRUE(amount && design);
    EXPECT_EQ(amount->objectName(), QStringLiteral("Label4"));
    EXPECT_EQ(amount->text(), QStringLiteral("تعداد"));
    EXPECT_EQ(amount->geometry(), QRect(744, 152, 81, 21));
    EXPECT_EQ(design->geometry(), QRect(10935 / 15 - 100, 156, 100, 17));
    EXPECT_EQ(amount->geometry().right(), fields.box<QLineEdit>(QStringLiteral("txtAmount"))->geometry().right());
}

// A box written through its conversion: a number typed in any digits is stored as the number,
// nothing typed as NULL; the other boxes write their text.
TEST_F(RecordFieldsTest, ABoxWithAConversionWritesWhatItMakesOfTheText)
{
    using F = RecordField;
    QWidget body;
    RecordFields fields({
        placedBox(QStringLiteral("txtEngine"), F::Text, QRect(300, 0, 1500, 315)).on("motor_no"),
        placedBox(QStringLiteral("txtUsed"), F::Text, QRect(300, 400, 1500, 315)).on("Garanty", platform::wholeOrNull),
    });
    fields.build(&body);
    const struct {
        const char* engine;
        const char* typed;
        const char* stored;
    } cases[] = {{"E1", "۱۲", "12"}, {"E2", " -3 ", "-3"}, {"E3", "", "null"}};
    for (const auto& c : cases) {
        fields.box<QLineEdit>(QStringLiteral("txtEngine"))->setText(QString::fromUtf8(c.engine));
        fields.box<QLineEdit>(QStringLiteral("txtUsed"))->setText(QString::fromUtf8(c.typed));
        Recordset rs;
        prepareSkippingFailures(rs, stores.sql());
        rs.Open(QStringLiteral("select * from garanty where motor_no = '%1'").arg(QString::fromUtf8(c.engine)));
        firstOrNew(rs);
        fields.write(rs);
        rs.Update();
        EXPECT_EQ(stores.scalar(QStringLiteral("select coalesce(cast(Garanty as text), 'null') from garanty where motor_no = '%1'")
                                    .arg(QString::fromUtf8(c.engine)))
                      .toString(),
                  QString::fromUtf8(c.stored))
            << c.typed;
    }
}

// A box with a reader shows what the reader makes of its column, NULL too; a shown-only box is
// written, through its conversion, by a write that names it, and the named write touches no
// other column.
TEST_F(RecordFieldsTest, AReaderShowsNullTooAndANamedWriteWritesShownOnlyBoxes)
{
    using F = RecordField;
    stores.insert(QStringLiteral("garanty"), {{"motor_no", "E1"}, {"Pelak", QVariant()}});
    stores.insert(QStringLiteral("garanty"), {{"motor_no", "E2"}, {"Pelak", "12"}});
    QWidget body;
    RecordFields fields({
        placedBox(QStringLiteral("txtMotor"), F::Text, QRect(300, 0, 1500, 315)).on("motor_no"),
        placedBox(QStringLiteral("txtPelak"), F::Text, QRect(300, 400, 1500, 315))
            .shown("Pelak", [](const QString& typed) { return QVariant(typed.isEmpty() ? QStringLiteral("0") : typed); })
            .readAs([](Recordset& row, const QString& column) {
                const QVariant v = row.Fields(column).Value();
                return v.isNull() ? QStringLiteral("none") : QStringLiteral("<%1>").arg(v.toString());
            }),
    });
    fields.build(&body);
    auto* motor = fields.box<QLineEdit>(QStringLiteral("txtMotor"));
    auto* plate = fields.box<QLineEdit>(QStringLiteral("txtPelak"));
    Recordset rs;
    prepareSkippingFailures(rs, stores.sql());
    auto row = [&](const char* engine) {
        rs.Open(QStringLiteral("select * from garanty where motor_no = '%1'").arg(QLatin1String(engine)));
        rs.MoveFirst();
    };
    auto stored = [&] {
        return stores.scalar(QStringLiteral("select group_concat(motor_no || '=' || coalesce(Pelak, 'null'), ' ') from garanty"))
            .toString();
    };

    row("E1");
    plate->setText(QStringLiteral("kept"));
    fields.show(rs, fields.shownOnly());
    EXPECT_EQ(plate->text(), QStringLiteral("none"));
    row("E2");
    fields.show(rs, fields.shownOnly());
    EXPECT_EQ(plate->text(), QStringLiteral("<12>"));

    motor->setText(QStringLiteral("E9"));
    plate->clear();
    fields.write(rs);
    rs.Update();
    EXPECT_EQ(stored(), QStringLiteral("E1=null E9=12"));
    row("E9");
    motor->setText(QStringLiteral("E8"));
    fields.write(rs, {QStringLiteral("txtPelak")});
    rs.Update();
    EXPECT_EQ(stored(), QStringLiteral("E1=null E9=0"));
}

} // namespace

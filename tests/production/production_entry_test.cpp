// The daily production window along the Enter road: the boxes it keeps, the codes it cuts, how it opens and closes.
#include "production_entry_fixture.h"

#include "production/plate_entry.h"

using namespace production_test;

namespace {

TEST_F(ProductionEntry, RegistersMotorcyclesAlongTheEnterRoad)
{
    motorcycle(QStringLiteral("41"), QStringLiteral("1403/01/19"), QStringLiteral("VM125E7000041"),
               QStringLiteral("NVM125 1403000041"));
    show();
    EXPECT_EQ(focusName(), QStringLiteral("Text9"));

    retype(c().Text9, QStringLiteral("14030120\r"));
    EXPECT_EQ(c().Text9->Text(), QStringLiteral("1403/01/20"));
    EXPECT_EQ(focusName(), QStringLiteral("Text11"));
    EXPECT_EQ(gridRows(), 0); // nothing made on that day yet
    ui::type(c().Text11, QStringLiteral("1403\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text8"));
    pick(c().Text8, QStringLiteral("1101"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo2"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("VM125E"));
    EXPECT_EQ(c().Text10->text(), QStringLiteral("NVM125"));
    pick(c().Combo2, QStringLiteral("20"));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    ui::type(c().Text2, QStringLiteral("7000042\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Text3"));
    ui::type(c().Text3, QStringLiteral("1403000042\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Combo1"));
    pick(c().Combo1, QStringLiteral("02"));
    EXPECT_EQ(focusName(), QStringLiteral("Text7"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("42")); // proposed on entering the box
    ui::enter(c().Text7);
    EXPECT_EQ(focusName(), QStringLiteral("Text6")); // the number is free
    ui::type(c().Text6, QStringLiteral("تحويل به انبار\r"));
    EXPECT_EQ(focusName(), QStringLiteral("Command1"));
    ui::enter(c().Command1); // Enter on the button saves

    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("doc_no, DocInt, typeof(DocInt), make_date, pro_code, motor_No, Cover_No, Color, "
                                       "design, Model, note, Pelak, Sailled, order_no"),
                        QStringLiteral("doc_no = '42'")),
              (QList<QStringList>{{"42", "42", "integer", "1403/01/20", "1101", "VM125E7000042", "NVM125 1403000042",
                                   "02", "20", "1403", "تحويل به انبار", "<null>", "0", "<null>"}}));
    // The day's grid shows it as its current last row; only the notes are emptied.
    ASSERT_EQ(gridRows(), 1);
    EXPECT_EQ(c().DataGrid2->currentIndex().row(), 0);
    EXPECT_EQ(gridCell(0, 3), QStringLiteral("VM125E7000042"));
    EXPECT_EQ(gridCell(0, 7), QStringLiteral("مشكي"));
    EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    EXPECT_TRUE(c().Text6->text().isEmpty());
    EXPECT_EQ(c().Text7->text(), QStringLiteral("42"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("VM125E"));

    // The next motorcycle of the same product goes straight into the engine box: its numbers
    // typed take the places of the last ones the boxes keep.
    EXPECT_EQ(c().Text2->text(), QStringLiteral("7000042"));
    ui::type(QStringLiteral("7000043\r"));
    EXPECT_EQ(c().Text3->text(), QStringLiteral("1403000042"));
    ui::type(QStringLiteral("1403000043\r"));
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("43"));
    ui::enter(c().Text7);
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(register_(QStringLiteral("doc_no, motor_No, Cover_No, Color, note"), QStringLiteral("make_date = '1403/01/20'")),
              (QList<QStringList>{{"42", "VM125E7000042", "NVM125 1403000042", "02", "تحويل به انبار"},
                                  {"43", "VM125E7000043", "NVM125 1403000043", "01", ""}}));
    EXPECT_EQ(gridRows(), 2);
    EXPECT_EQ(c().DataGrid2->currentIndex().row(), 1);
}

// The engine and frame boxes keep the last motorcycle's numbers after a save. Reached by Enter
// or Tab, holding them or empty, each takes the number typed in their place, and that number is
// checked and saved.
TEST_F(ProductionEntry, TheNextNumberTypedOverTheLastIsTheOneSaved)
{
    int made = 50;
    QString engine, frame;
    auto numbers = [&] {
        ++made;
        engine = QStringLiteral("70000%1").arg(made);
        frame = QStringLiteral("14030000%1").arg(made);
    };
    // From the colour list on, along the Enter road to the save.
    auto saveFromColour = [this] {
        pick(c().Combo1, QStringLiteral("01"));
        ui::enter(c().Text7);
        ui::enter(c().Text6);
        ui::enter(c().Command1);
        EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    };
    auto saved = [this] {
        const auto rows = register_(QStringLiteral("motor_No, Cover_No"));
        return rows.isEmpty() ? QStringList() : rows.last();
    };
    // The motorcycle before, saved along the Enter road.
    auto savedBefore = [&](platform::toolkit::Form&) {
        numbers();
        startDay();
        retype(c().Text2, engine + u'\r');
        retype(c().Text3, frame + u'\r');
        saveFromColour();
        EXPECT_EQ(saved(), (QStringList{"VM125E" + engine, "NVM125 " + frame}));
    };
    const QList<velmar_test::BoxRoad> roads = {
        {"Form3", "Text2", "Combo2", [&](platform::toolkit::Form&) { startDay(); },
         [&](platform::toolkit::Form&, const QString& typed) {
             ui::enter(c().Text2);
             EXPECT_EQ(focusName(), QStringLiteral("Text3")) << "a new engine number moves on";
             retype(c().Text3, frame + u'\r');
             saveFromColour();
             EXPECT_EQ(saved(), (QStringList{"VM125E" + typed, "NVM125 " + frame}));
         },
         [&] {
             numbers();
             return engine;
         },
         savedBefore},
        {"Form3", "Text3", "Text2",
         [&](platform::toolkit::Form&) {
             numbers();
             startDay();
             retype(c().Text2, engine);
         },
         [&](platform::toolkit::Form&, const QString& typed) {
             ui::enter(c().Text3);
             EXPECT_EQ(focusName(), QStringLiteral("Combo1")) << "a new frame number moves on";
             saveFromColour();
             EXPECT_EQ(saved(), (QStringList{"VM125E" + engine, "NVM125 " + typed}));
         },
         [&] { return frame; }, savedBefore},
    };
    typeIntoEachBox(roads);
}

// The colour list opens on the colour it holds, so Enter along the road keeps it for the next
// motorcycle; only a Down the clerk presses moves it. A list holding none opens on its first row.
TEST_F(ProductionEntry, TheColourListKeepsItsRowAlongTheEnterRoad)
{
    struct Road {
        const char* number;
        QList<int> keys; // pressed in the open list before Enter
        const char* colour;
    };
    const QList<Road> roads = {
        {"01", {}, "01"}, {"02", {}, "01"}, {"03", {Qt::Key_Down}, "02"}, {"04", {}, "02"}};
    show();
    startDay();
    for (const Road& r : roads) {
        SCOPED_TRACE(r.number);
        retype(c().Text2, QStringLiteral("70000") + r.number + u'\r');
        retype(c().Text3, QStringLiteral("14030000") + r.number + u'\r');
        ASSERT_EQ(focusName(), QStringLiteral("Combo1"));
        ASSERT_TRUE(c().Combo1->view()->isVisible());
        for (int key : r.keys)
            ui::key(c().Combo1->view(), key);
        ui::key(c().Combo1->view(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(focusName(), QStringLiteral("Text7"));
        ui::enter(c().Text7);
        ui::enter(c().Text6);
        ui::enter(c().Command1);
        EXPECT_EQ(register_(QStringLiteral("Color"), QStringLiteral("motor_No = 'VM125E70000%1'").arg(r.number)),
                  (QList<QStringList>{{r.colour}}));
        EXPECT_EQ(focusName(), QStringLiteral("Text2"));
    }
    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
}

TEST_F(ProductionEntry, EachStepCutsTheCodesItsOwnWay)
{
    stores.insert(QStringLiteral("produce"), {{"pro_code", "12345"}, {"Pro_Name", "پنج رقمي"}, {"F_motor", "P5M"}, {"F_shasi", "P5S"}});
    stores.insert(QStringLiteral("produce"), {{"pro_code", "1234567"}, {"Pro_Name", "هفت رقمي"}, {"F_motor", "P7M"}, {"F_shasi", "P7S"}});
    stores.insert(QStringLiteral("design"), {{"design_code", "12"}, {"Design_Name", "دو رقمي"}});
    stores.insert(QStringLiteral("design"), {{"design_code", "123"}, {"Design_Name", "سه رقمي"}});
    show();
    retype(c().Text9, QStringLiteral("14030120\r"));
    ui::type(c().Text11, QStringLiteral("\r")); // no model year
    // Enter looks the product up by its first five characters: the prefixes are those of 12345.
    pick(c().Text8, QStringLiteral("1234567"));
    EXPECT_EQ(c().Text5->text(), QStringLiteral("P5M"));
    EXPECT_EQ(c().Text10->text(), QStringLiteral("P5S"));
    // The proposal checks the design by its first two characters.
    pick(c().Combo2, QStringLiteral("123"));
    ui::type(c().Text2, QStringLiteral("900\r"));
    ui::type(c().Text3, QStringLiteral("901\r"));
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("1"));
    ui::enter(c().Text7);
    ui::type(c().Text6, QStringLiteral("\r"));
    ui::enter(c().Command1);

    // The date box emptied afterwards is stored as the empty mask.
    retype(c().Text9, QString());
    retype(c().Text2, QStringLiteral("902"));
    retype(c().Text3, QStringLiteral("903"));
    pick(c().Combo1, QStringLiteral("01"));
    EXPECT_EQ(c().Text7->text(), QStringLiteral("2"));
    ui::click(c().Command1);

    EXPECT_TRUE(prompter.boxes().isEmpty()) << prompter.texts().join(u'|').toStdString();
    // The save stores the whole codes it cuts at seven and three characters.
    EXPECT_EQ(register_(QStringLiteral("doc_no, pro_code, design, motor_No, Cover_No, Model, make_date")),
              (QList<QStringList>{{"1", "1234567", "123", "P5M900", "P5S 901", "    ", "1403/01/20"},
                                  {"2", "1234567", "123", "P5M902", "P5S 903", "    ", "    /  /  "}}));
}

TEST_F(ProductionEntry, TheProductWantsADateAndAKnownCode)
{
    show();
    prompter.answer(vbOK);
    closePopups();
    c().Text8->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("تاريخ توليد را وارد كنيد.")});
    EXPECT_EQ(focusName(), QStringLiteral("Text9"));
    prompter.clear();

    startDay();
    retype(c().Text2, QStringLiteral("7000001"));
    retype(c().Text3, QStringLiteral("1403000001"));
    retype(c().Text1, QStringLiteral("70"));
    retype(c().Text4, QStringLiteral("14"));
    retype(c().Text6, QStringLiteral("note"));
    pick(c().Combo1, QStringLiteral("02"));
    ASSERT_FALSE(c().Text7->text().isEmpty());
    prompter.answer(vbOK);
    pick(c().Text8, QStringLiteral("9999"));

    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("چنين محصولي تعريف نشده است")});
    EXPECT_EQ(focusName(), QStringLiteral("Text8"));
    for (QLineEdit* box : {c().Text2, c().Text3, c().Text4, c().Text5, c().Text6, c().Text7, c().Text10})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    EXPECT_TRUE(c().Text8->currentText().isEmpty());
    EXPECT_EQ(c().Text1->text(), QStringLiteral("70"));
    EXPECT_EQ(c().Text9->Text(), QStringLiteral("1403/01/20"));
    EXPECT_EQ(c().Text11->Text(), QStringLiteral("1403"));
    EXPECT_EQ(c().Combo1->currentText(), QStringLiteral("02    مشكي"));
    EXPECT_EQ(c().Combo2->currentText(), QStringLiteral("10     ساده"));
}

TEST_F(ProductionEntry, TheMenuOpensBothWindowsByTheirNames)
{
    auto& entry = forms::get(QStringLiteral("Form3"));
    entry.Show();
    EXPECT_TRUE(dynamic_cast<Form3*>(&entry));
    EXPECT_EQ(entry.Caption(), QStringLiteral("ثبت اطلاعات توليد روزانه"));
    auto& plates = forms::get(QStringLiteral("Form4"));
    plates.Show();
    EXPECT_TRUE(dynamic_cast<production::Form4*>(&plates));
    EXPECT_EQ(plates.Caption(), QStringLiteral("ثبت شماره شهرباني"));
}

TEST_F(ProductionEntry, EscClosesTheWindowFromAnyBox)
{
    for (const char* name : {"Text9", "Text6", "DataGrid2"}) {
        SCOPED_TRACE(name);
        show();
        QWidget* box = w().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(box);
        box->setFocus(Qt::OtherFocusReason);
        ui::esc(box);
        EXPECT_FALSE(forms::peek<Form3>()->isLoaded());
    }
}

} // namespace

// The buyer window's saves: a buyer found by each look-up, changed, deleted, and what travels with its motorcycle.
#include "buyer_fixture.h"

using namespace buyers_test;

namespace {

// A buyer registered through each of the four look-ups; each save writes all four tables.
TEST_F(Buyers, RegistersABuyerThroughEachLookUp)
{
    show();
    EXPECT_EQ(prompter.boxes().first().title, "انتخاب نماينده");
    EXPECT_EQ(focusName(), "txtDoc_No");

    // By document number, typed in Persian digits.
    retype(c().txtDoc_No, QStringLiteral("۳\r"));
    EXPECT_EQ(c().txtMotor_No->currentText(), "E3");
    EXPECT_EQ(c().Text1->text(), "0101");
    EXPECT_EQ(c().Text7->text(), "نمايندگي تهران");
    EXPECT_EQ(focusName(), "txtPelak");
    retype(c().Mask3, "14030801\r");
    EXPECT_EQ(focusName(), "Text5");
    ui::type("F-9\r");
    ui::type(QStringLiteral("  علي رضايي  "));
    tickStep(2); // to the traffic police
    EXPECT_EQ(c().stepDate[2]->Text(), "1403/08/20");
    EXPECT_EQ(focusName(), "Mask1");
    ui::click(c().cmdOK);
    EXPECT_EQ(buy("3"), (QList<QStringList>{{"علي رضايي", "/  /", "1", "1403/08/20", "0", kEmptyDate, kEmptyDate}}));
    EXPECT_EQ(plate("3"), (QStringList{"555", "", "0", "1403/08/01", "F-9", "0"}));
    EXPECT_EQ(c().txtDoc_No->text(), "");
    EXPECT_EQ(focusName(), "txtDoc_No");

    // By engine number typed in another case: the guarantee row carries the stored number.
    retype(c().txtMotor_No, "e4\r");
    EXPECT_EQ(c().txtDoc_No->text(), "4");
    retype(c().txtBuy_Name, "Sara");
    tickStep(4); // insurance: its date goes to buy and bime alike
    EXPECT_EQ(focusName(), "Mask5");
    ui::enter(); // Enter in Mask5 leaves the focus where it is
    EXPECT_EQ(focusName(), "Mask5");
    ui::click(c().cmdOK);
    EXPECT_EQ(buy("4").value(0).mid(4, 2), (QStringList{"1", "1403/08/20"}));

    // By plate shared by two: the serials, then the engine numbers, then the one picked.
    retype(c().txtPelak, "321\r");
    EXPECT_EQ(items(c().txtPelak_Serial), (QStringList{"ايران 11", "ايران 22"}));
    EXPECT_EQ(focusName(), "txtPelak_Serial");
    closePopups();
    c().txtPelak_Serial->setFocus();
    ui::enter(c().txtPelak_Serial);
    EXPECT_EQ(items(c().txtMotor_No), (QStringList{"E1", "E2"}));
    closePopups();
    c().txtMotor_No->setEditText("E2");
    c().txtMotor_No->setFocus();
    ui::enter(c().txtMotor_No);
    EXPECT_EQ(c().txtDoc_No->text(), "2");
    EXPECT_EQ(c().Text4->text(), ""); // a stored "0" is no request number
    retype(c().txtBuy_Name, "Reza");
    ui::click(c().cmdOK);

    // By plate carried by one motorcycle with no serial stored: the serial box's code names it.
    retype(c().txtPelak, "666\r");
    EXPECT_EQ(c().txtDoc_No->text(), "6");
    retype(c().txtPelak_Serial, "011\r");
    EXPECT_EQ(c().Label26->text(), "ايران 11");
    EXPECT_EQ(focusName(), "Mask3");
    ui::click(c().cmdOK);
    EXPECT_EQ(plate("6").mid(0, 2), (QStringList{"666", "ايران 11"}));

    EXPECT_EQ(guarantee(), (QList<QStringList>{{"E3", "F3", "3", "555", ""}, {"E4", "F4", "4", "", ""},
                                              {"E2", "F2", "2", "321", "ايران 22"},
                                              {"E6", "F6", "6", "666", "011"}}));
    EXPECT_EQ(insurance(), (QList<QStringList>{{"3", "0", kEmptyDate}, {"4", "1", "1403/08/20"}, {"2", "0", kEmptyDate},
                                              {"6", "0", kEmptyDate}}));
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(prompter.pending(), 0);
}

// A buyer found again shows its steps; a change needs Yes; a delete leaves the other rows.
TEST_F(Buyers, ChangesAndDeletesABuyer)
{
    stores.insert("buy", {{"doc_no", "1"}, {"Buy_Name", "Ali"}, {"completed", 1}, {"completed_date", "1403/08/01"}});
    stores.insert("bime", {{"doc_no", "1"}, {"bime", 1}, {"bime_date", "1403/08/05"}});
    show();
    retype(c().txtDoc_No, "1\r");
    EXPECT_EQ(c().txtBuy_Name->text(), "Ali");
    EXPECT_TRUE(c().stepCheck[2]->isChecked());
    EXPECT_EQ(c().stepDate[2]->Text(), "1403/08/01");
    EXPECT_TRUE(c().stepCheck[4]->isChecked()); // from the insurance row
    EXPECT_EQ(c().stepDate[4]->Text(), "1403/08/05");

    retype(c().txtBuy_Name, "Ali Rezaei");
    prompter.answer(vbNo);
    ui::click(c().cmdOK);
    EXPECT_EQ(prompter.boxes().last().text, kAskChange);
    EXPECT_EQ(rows("SELECT Buy_Name FROM buy"), (QList<QStringList>{{"Ali"}}));
    EXPECT_EQ(count(), 0);

    tickStep(1);
    prompter.answer(vbYes);
    ui::click(c().cmdOK);
    EXPECT_EQ(rows("SELECT Buy_Name, completed_sanad, completed_date_sanad FROM buy"),
              (QList<QStringList>{{"Ali Rezaei", "1", "1403/08/20"}}));
    EXPECT_EQ(count(), 1);

    retype(c().txtDoc_No, "1\r");
    prompter.answer(vbYes);
    ui::click(c().Command2);
    EXPECT_EQ(prompter.boxes().last().title, "حذف اطلاعات");
    EXPECT_EQ(rows("SELECT count(*) FROM buy"), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM bime"), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(c().txtBuy_Name->text(), "");
}

// A buyer is saved for any motorcycle a look-up finds, whether a waybill took it to a dealer or
// not: on no order, allotted but never sent, returned, taken off its waybill.
TEST_F(Buyers, SavesABuyerForAnyMotorcycleALookUpFinds)
{
    motorcycle("7", "", {{"Sailled", 0}});                                          // on no order
    motorcycle("8", "0", {{"Sailled", 0}, {"barname", "0"}, {"marjoi", "7"}});     // returned
    motorcycle("9", "", {{"Sailled", 0}});                                          // taken off its waybill
    motorcycle("10", "0", {{"Sailled", 0}, {"barname", "0"}, {"marjoi", "7"}});    // returned, no buyer yet
    for (const char* engine : {"E8", "E10"})
        stores.insert("fidback", {{"motor_no", engine}, {"order_no1", "100"}, {"state", "0"}});
    stores.insert("buy", {{"doc_no", "8"}, {"Buy_Name", "Reza"}});
    stores.insert("buy", {{"doc_no", "9"}, {"Buy_Name", "Ali"}});
    show();

    struct Case {
        const char* doc;
        const char* dealer; // as the look-up shows it
        const char* buyer;  // as the look-up shows it
    };
    const Case cases[] = {{"7", "", ""}, {"5", "0101", ""}, {"8", "", "Reza"}, {"9", "", "Ali"}, {"10", "", ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.doc);
        const QString doc = QString::fromUtf8(k.doc);
        prompter.clear();
        retype(c().txtDoc_No, doc + "\r");
        EXPECT_EQ(c().txtMotor_No->currentText(), "E" + doc);
        EXPECT_EQ(c().Text1->text(), QString::fromUtf8(k.dealer));
        EXPECT_EQ(c().txtBuy_Name->text(), QString::fromUtf8(k.buyer));
        retype(c().txtBuy_Name, "Sara");
        retype(c().txtPelak, "P" + doc);
        if (*k.buyer)
            prompter.answer(vbYes);
        ui::click(c().cmdOK);
        EXPECT_EQ(prompter.texts(), *k.buyer ? QStringList{kAskChange} : QStringList{});
        EXPECT_EQ(rows("SELECT Buy_Name FROM buy WHERE doc_no='" + doc + "'"), (QList<QStringList>{{"Sara"}}));
        EXPECT_EQ(rows("SELECT motor_no, Pelak FROM garanty WHERE doc_no='" + doc + "'"),
                  (QList<QStringList>{{"E" + doc, "P" + doc}}));
        EXPECT_EQ(plate(doc).value(0), "P" + doc);
        EXPECT_EQ(c().txtDoc_No->text(), "");
    }
    EXPECT_EQ(prompter.pending(), 0);
}

// The document box offers the numbers that had buyers when the window opened, written inline
// after what was typed; Enter looks up only the number typed, and the save writes that one.
TEST_F(Buyers, EnterLooksUpTheNumberTypedNotTheOneOffered)
{
    for (const char* doc : {"15", "53", "153"})
        motorcycle(doc, "100");
    for (const char* doc : {"53", "153"})
        stores.insert("buy", {{"doc_no", doc}, {"Buy_Name", "Old"}});
    show();

    struct Case {
        const char* typed;
        const char* offered;
    };
    const Case cases[] = {{"5", "53"}, {"15", "153"}, {"1", "153"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        const QString typed = QString::fromUtf8(k.typed);
        retype(c().txtDoc_No, typed);
        ASSERT_EQ(c().txtDoc_No->text(), QString::fromUtf8(k.offered)); // the offer shows
        ui::enter();
        EXPECT_EQ(c().txtDoc_No->text(), typed);
        EXPECT_EQ(c().txtMotor_No->currentText(), "E" + typed);
        EXPECT_EQ(c().txtBuy_Name->text(), "");
        retype(c().txtBuy_Name, "Sara");
        ui::click(c().cmdOK); // a new buyer: no question
        EXPECT_EQ(rows("SELECT Buy_Name FROM buy WHERE doc_no='" + typed + "'"), (QList<QStringList>{{"Sara"}}));
    }
    EXPECT_EQ(rows("SELECT doc_no, Buy_Name FROM buy WHERE doc_no IN ('53', '153') ORDER BY rowid"),
              (QList<QStringList>{{"53", "Old"}, {"153", "Old"}}));
    EXPECT_EQ(rows("SELECT count(*) FROM garanty WHERE doc_no IN ('53', '153')"), (QList<QStringList>{{"0"}}));
}

// A plate several motorcycles carry empties the window but the plate, the engine number included.
TEST_F(Buyers, APlateOfSeveralEmptiesTheWindowButThePlate)
{
    show();
    retype(c().txtDoc_No, "3\r");
    EXPECT_EQ(c().txtMotor_No->currentText(), "E3");
    retype(c().txtPelak, "321\r");
    EXPECT_EQ(items(c().txtPelak_Serial), (QStringList{"ايران 11", "ايران 22"}));
    closePopups();
    EXPECT_EQ(c().txtPelak->text(), "321");
    for (const QString& shown : {c().txtMotor_No->currentText(), c().txtDoc_No->text(), c().txtCover_NO->text(),
                                 c().Text1->text(), c().Text2->text(), c().txtPro_Code->text()})
        EXPECT_EQ(shown, "");
}

// The void flag and the request number travel with the motorcycle's row: a document not found
// leaves the mark as it was, the next motorcycle shows its own, and the save writes both back.
TEST_F(Buyers, VoidFlagAndRequestNumberFollowTheMotorcycle)
{
    motorcycle("7", "100", {{"batel", 1}, {"darkhast", "55"}});
    show();
    retype(c().txtDoc_No, "7\r");
    EXPECT_TRUE(c().Check1->isChecked());
    EXPECT_TRUE(c().Shape3->isVisible());
    EXPECT_EQ(c().Text4->text(), "55");
    prompter.answer(vbOK);
    retype(c().txtDoc_No, "99\r");
    EXPECT_EQ(prompter.texts().last(), kNoSuchDoc);
    EXPECT_TRUE(c().Check1->isChecked());

    retype(c().txtDoc_No, "2\r");
    EXPECT_FALSE(c().Check1->isChecked());
    EXPECT_EQ(c().Text4->text(), "0"); // the document look-up shows a stored "0" as it is
    retype(c().Text4, "");
    c().Check1->setChecked(true);
    retype(c().txtBuy_Name, "Sara");
    ui::click(c().cmdOK);
    EXPECT_EQ(plate("2").value(2), "0");
    EXPECT_EQ(plate("2").value(5), "1");
    EXPECT_FALSE(c().Check1->isChecked());
    EXPECT_EQ(prompter.pending(), 0);
}

} // namespace

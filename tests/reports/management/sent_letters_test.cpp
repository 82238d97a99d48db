// Dispatch letters and the raw-document receipt: one letter per dealer and step date, its count
// the rows it lists, the fixed texts letter for letter, the step chosen by the menu's code, and
// the receipt shown by the invoice window's F9.
#include "stat_fixture.h"
#include "reports/management/sent_letters.h"

#include "aftersale/aftersale_fixture.h"
#include "aftersale/invoice_window.h"

using namespace stat_test;
using management::ActiveReport25;
using management::ActiveReport29;

namespace {

// Begins with a space because it is appended directly to each letter's own opening words. All the
// expected letter texts share it and are compared whole, so a changed character here fails each of
// those checks.
const QString kTail = QStringLiteral(
    " به حضورتان ارسال گرديد. لطفا پس از بررسي و مطابقت وجود هرگونه مغايرت اين سازمان را مطلع سازيد و رسيد آن را به اين كارخانه اعلام نمائيد");

// Seven documents for two dealers, of which four belong in letters: 101 and 103 for dealer 0101 on
// 1403/05/01, 102 for the same dealer on 1403/05/10, and 104 for dealer 0202. That makes three
// letters with counts 2, 1 and 1, the figures the tests below expect. letters() opens a report as
// the filter window does and answers its two questions; shownLetters() then collects the text that
// was printed.
class SentLetters : public StatTest {
protected:
    void SetUp() override
    {
        StatTest::SetUp();
        stores.insert("kandid", {{"kandid_code", "0101"}, {"Kandid_Name", QStringLiteral("نمايندگي تهران")}});
        stores.insert("kandid", {{"kandid_code", "0202"}, {"Kandid_Name", QStringLiteral("نمايندگي كرج")}});
        stores.insert("orderr", {{"order_no", "10"}, {"kandid_code", "0101"}});
        stores.insert("orderr", {{"order_no", "20"}, {"kandid_code", "0202"}});
        stores.insert("produce", {{"pro_code", "1"}, {"Pro_Name", QStringLiteral("ولمار 125")}});
        // doc, order, step date; 105 has no motorcycle row, 106 is on no order, 107 not done.
        const struct {
            const char* doc;
            // A null order means that no motorcycle row is written, while an empty one writes a
            // row whose order number matches no order.
            const char* order;
            const char* date;
            int done;
        } rows[] = {{"101", "10", "1403/05/01", 1}, {"102", "10", "1403/05/10", 1}, {"103", "10", "1403/05/01", 1},
                    {"104", "20", "1403/05/01", 1}, {"105", nullptr, "1403/05/01", 1}, {"106", "", "1403/05/01", 1},
                    {"107", "10", "1403/05/01", 0}};
        for (const auto& r : rows) {
            // Tests the pointer, not the text, so 106 with its empty order still gets a motorcycle
            // row. Either way the joins find no dealer for the document, and a null dealer code
            // fails the dealer bounds in the WHERE clause.
            if (r.order)
                stores.insert("daily_make", {{"doc_no", r.doc}, {"pro_code", "1"}, {"motor_No", QStringLiteral("E%1").arg(r.doc)},
                                             {"Cover_No", QStringLiteral("F%1").arg(r.doc)}, {"Pelak", "12345"},
                                             {"Pelak_serial", QStringLiteral("ايران 11")}, {"order_no", r.order}});
            QVariantMap buy{{"doc_no", r.doc}, {"Buy_Name", QStringLiteral("خريدار %1").arg(r.doc)}};
            // Every step gets the same flag, and below the same date, so each menu code yields the
            // same three letters and only the wording differs between steps. Which columns a step
            // reads is checked on the statement text in SentLetterSql.
            for (const char* flag : {"completed_sanad", "completed", "kart_kandid", "kart_bime", "bime_kandid", "kart_oil",
                                     "completed_sanad_empty"})
                buy.insert(flag, r.done);
            for (const char* date : {"completed_date_sanad", "completed_date", "kart_kandid_date", "kart_bime_date",
                                     "bime_kandid_date", "kart_oil_date", "completed_date_sanad_empty"})
                buy.insert(date, r.date);
            stores.insert("buy", buy);
        }
    }

    Report& letters(const QString& name, int16_t code)
    {
        ScriptedPrompter prompter;
        // The answers are queued before the report opens, because it asks while it is being shown.
        // They are used in order: first who hands over, then who receives.
        prompter.answerInput(QStringLiteral("رضا")).answerInput(QStringLiteral("حسين"));
        Report& r = fromFilter(name, code);
        EXPECT_EQ(prompter.boxes().size(), 2);
        // A fatal assertion cannot be used in a function that returns a value, so the check above
        // lets the run go on and this condition keeps the indexing within the list.
        if (prompter.boxes().size() == 2) {
            EXPECT_EQ(prompter.boxes()[0].text, QStringLiteral("لطفا نام تحويل دهنده را وارد نمائيد"));
            EXPECT_EQ(prompter.boxes()[1].title, QStringLiteral("تحويل گيرنده"));
        }
        return r;
    }

    // The letter text that prints: the one visible label of the six.
    static QStringList shownLetters(const Report& r)
    {
        // Collects from all six labels instead of stopping at the first with text. A hidden label
        // adds nothing, so three letters give three entries, and a second label left visible would
        // make the list longer and fail the comparison.
        QStringList out;
        for (const char* name : {"Label27", "Label35", "Label36", "Label37", "Label38", "Label39"})
            out << r.pageModel().texts(QString::fromLatin1(name));
        return out;
    }
};

} // namespace

TEST(SentLetterSql, StepColumnsReplaceTheOwnershipStepsAndValuesStayQuoted)
{
    // Made date bounds first, then dealer bounds. The statements are built without running them,
    // so this test needs no stores.
    const shell::Bounds b{"1403/01/01", "1403/12/29", "0000", "9999"};
    const auto& steps = ActiveReport25::steps();
    EXPECT_EQ(ActiveReport25::letterSql(steps[0], b),
              "SELECT Buy.Doc_No, Buy.Buy_Name, Buy.completed_sanad, Buy.completed_date_sanad, daily_make.motor_no, "
              "daily_make.cover_no, daily_make.pelak, Orderr.kandid_code, kandid.kandid_name, daily_make.pelak_serial, "
              "Produce.pro_name FROM (kandid RIGHT JOIN ((daily_make RIGHT JOIN Buy ON daily_make.doc_no = Buy.Doc_No) LEFT "
              "JOIN Orderr ON daily_make.order_no = Orderr.order_no) ON kandid.kandid_code = Orderr.kandid_code) LEFT JOIN "
              "Produce ON daily_make.pro_code = Produce.pro_code WHERE Buy.completed_sanad= 1 and "
              "Buy.completed_date_sanad>='1403/01/01' and Buy.completed_date_sanad<='1403/12/29' and "
              "Orderr.kandid_code>='0000' and Orderr.kandid_code<='9999' order by Orderr.kandid_code,Buy.completed_date_sanad,Buy.Doc_No");
    const QString card = ActiveReport25::letterSql(steps[2], b);
    EXPECT_TRUE(card.contains("WHERE Buy.kart_kandid= 1 and Buy.kart_kandid_date>='1403/01/01'")) << card.toStdString();
    // The ownership step's names must be gone from the whole statement, the column list and the
    // ordering included, not just from the condition.
    EXPECT_FALSE(card.contains("completed"));
    // A value that happens to name a column is a value.
    EXPECT_TRUE(management::SentLetter::countSql(steps[1], "completed_sanad", "x'y")
                    .endsWith("HAVING Buy.completed= 1 AND Orderr.kandid_code='completed_sanad' AND Buy.completed_date='x''y'"));
    EXPECT_TRUE(ActiveReport29::receiptSql(b).startsWith("SELECT Buy.Doc_No, Buy.Buy_Name, Buy.completed_sanad_empty, Buy.completed_date,"));
}

TEST_F(SentLetters, OneLetterPerDealerAndDateCountingTheRowsItLists)
{
    Report& r = letters("ActiveReport25", 31);
    EXPECT_EQ(r.title(), QStringLiteral("ليست ارسال اسناد مالكيت"));
    EXPECT_EQ(texts(r, "Field16"), QStringList({"0101", "0101", "0202"}));
    // The date is part of the letter's key: dealer 0101 appears twice because 102 was sent on
    // another day.
    EXPECT_EQ(texts(r, "Field18"), QStringList({"1403/05/01", "1403/05/10", "1403/05/01"}));
    EXPECT_EQ(texts(r, "Field21"), QStringList({"2", "1", "1"}));
    // Rows follow dealer, then date, then document, so 103 of 1403/05/01 comes before 102 of
    // 1403/05/10. Documents 105, 106 and 107 are absent.
    EXPECT_EQ(texts(r, "Field2"), QStringList({"101", "103", "102", "104"}));
    EXPECT_EQ(texts(r, "Field1"), QStringList({"1", "2", "3", "4"})) << "numbers run on across letters";
    // The typed names appear once on each of the three letters.
    EXPECT_EQ(texts(r, "Label32"), QStringList(3, QStringLiteral("رضا")));
    EXPECT_EQ(texts(r, "Label34"), QStringList(3, QStringLiteral("حسين")));
    // The run of blanks is room for the count, which is a separate field printed over it. Its
    // length is part of the expected text.
    const QString text = QStringLiteral("با سلام به پيوست                فقره سند مالكيت راهنمائي و رانندگي مخصوص موتورسيكلت") + kTail;
    EXPECT_EQ(shownLetters(r), QStringList(3, text));
    EXPECT_TRUE(texts(r, "Label40").isEmpty());
    // The count stands over the blank run, on the letter's first line.
    const Page& p = r.pageModel().pages.front();
    // Both rectangles are taken from the first page, where the first letter stands. The text runs
    // from right to left, so its beginning lies in the right half of the label.
    const QRectF count = p.find("Field21").front()->rect, letter = p.find("Label27").front()->rect;
    EXPECT_TRUE(letter.contains(count)) << "inside the letter";
    EXPECT_GT(count.left(), letter.left() + letter.width() / 2) << "near the greeting at the right";
    pdfText(r, "velmar_ActiveReport25.pdf");
}

TEST_F(SentLetters, TheMenuCodeChoosesStepAddresseeAndPostalLines)
{
    const struct {
        int16_t code;
        QString title, addressee, letter;
        // Two separate flags, because code 31 addresses the dealer but has no postal lines, while
        // 302 and 304 have both.
        bool dealerShown, postal;
    } cases[] = {
        {301, QStringLiteral("ليست ارسال اسناد جهت صدور كارت موتور"), QStringLiteral("موسسه رهگشا"),
         QStringLiteral("با سلام به پيوست                فقره سند مالكيت جهت صدرو كارت موتورسيكلت") + kTail, false, false},
        {302, QStringLiteral("ليست ارسال كارت موتور"), QStringLiteral("جناب آقاي"),
         QStringLiteral("با سلام به پيوست                فقره كارت موتورسيكلت") + kTail, true, true},
        {303, QStringLiteral("ليست ارسال اسناد جهت صدور كارت بيمه"), QStringLiteral("شركت بيمه"),
         QStringLiteral("با سلام به پيوست                فقره سند مالكيت راهنمائي و رانندگي جهت صدور كارت بيمه") + kTail, false, false},
        {304, QStringLiteral("ليست ارسال كارت بيمه"), QStringLiteral("جناب آقاي"),
         QStringLiteral("با سلام به پيوست                فقره كارت بيمه مخصوص موتورسيكلت") + kTail, true, true},
        {305, QStringLiteral("ليست ارسال اسناد جهت صدور كارت سوخت"), QStringLiteral("اداره پست"),
         QStringLiteral("با سلام به پيوست                فقره سند مالكيت راهنمائي و رانندگي مخصوص موتورسيكلت جهت صدور كارت سوخت") + kTail,
         false, false},
        // Back to the dealer after an outside body: nothing of the run before is left.
        {31, QStringLiteral("ليست ارسال اسناد مالكيت"), QStringLiteral("جناب آقاي"),
         QStringLiteral("با سلام به پيوست                فقره سند مالكيت راهنمائي و رانندگي مخصوص موتورسيكلت") + kTail, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Report& r = letters("ActiveReport25", c.code);
        EXPECT_EQ(texts(r, "Label2"), QStringList(3, c.title));
        EXPECT_EQ(texts(r, "Label26"), QStringList(3, c.addressee));
        EXPECT_EQ(shownLetters(r), QStringList(3, c.letter));
        // A hidden field leaves no entry at all, not an empty text, so the expected size is 0 for
        // outside bodies. The same holds for the postal labels below, which are compared with an
        // empty list.
        EXPECT_EQ(texts(r, "Field17").size(), c.dealerShown ? 3 : 0);
        EXPECT_EQ(texts(r, "Field21"), QStringList({"2", "1", "1"})) << "still one letter per dealer and date";
        EXPECT_EQ(texts(r, "Label40"),
                  c.postal ? QStringList(3, QStringLiteral("ضمنا از بابت هزينه پستي كارتها مبلغ                             ريال به "
                                                           "حساب شماره                                      بانك"))
                           : QStringList());
        EXPECT_EQ(texts(r, "Label41"),
                  c.postal ? QStringList(3, QStringLiteral("به نام                                                                "
                                                           "واريز و فيش آنرا به اين كارخانه فكس نمائيد"))
                           : QStringList());
        // Comes last in the loop because r and its pages are read up to this point.
        reports::unloadAll();
    }
}

TEST_F(SentLetters, RawDocumentReceiptPutsEveryLetterOnItsOwnPage)
{
    Report& r = letters("ActiveReport29", 300);
    EXPECT_EQ(r.title(), QStringLiteral("رسيد ارسال اسناد خام"));
    EXPECT_EQ(texts(r, "Field21"), QStringList({"2", "1", "1"}));
    // The same three groups as in the other letters, here with one page for each.
    EXPECT_EQ(r.pageModel().pageCount(), 3);
    EXPECT_EQ(texts(r, "Field8"), QStringList({"1", "2", "3"}));
    // One text for each of the four listed rows: in this report Field9 holds the plate serial from
    // the motorcycle row.
    EXPECT_EQ(texts(r, "Field9"), QStringList(4, QStringLiteral("ايران 11")));
    EXPECT_EQ(texts(r, "Label27").first(),
              QStringLiteral("با سلام به پيوست                فقره سند اوليه راهنمائي و رانندگي مخصوص موتورسيكلت") + kTail);
    const QString text = pdfText(r, "velmar_ActiveReport29.pdf");
    // E101 is the motor number SetUp builds from document 101, so finding it shows that row data
    // reached the PDF as well as the title.
    EXPECT_TRUE(hasWords(text, r.title()) && text.contains("E101")) << text.toStdString();
}

// The invoice window's F9 shows this receipt, which reads its bounds from the filter row and
// writes each letter's own count over the invoice date.
class ReceiptFromInvoices : public aftersale_test::AftersaleTest {};

TEST_F(ReceiptFromInvoices, F9ShowsTheReceipt)
{
    // One flag and one date for all buyers leave the dealer as the only thing that separates
    // letters.
    stores.sql().execute("UPDATE buy SET completed_sanad_empty = 1, completed_date_sanad_empty = '1403/09/01'");
    // The dealer codes here begin with K, which sorts after the digits, so an upper bound of 9999
    // would leave them out; 0 to ZZZZ takes in K01 and K02.
    stores.sql().execute("UPDATE Filter SET date1 = '00/00/00', date2 = '99/99/99', kandid1 = '0', kandid2 = 'ZZZZ'");
    auto& w = open<aftersale::Form29>();
    const auto& c = w.controls();
    c.Text1->setFocus();
    // The carriage return at the end of each entry stands for the Enter key.
    ui::type(c.Text1, QStringLiteral("500\r"));
    ui::type(c.Mask1, QStringLiteral("14030920\r"));
    // Makes the first grid row current before the key is sent to the grid.
    c.DbGrid1->setCurrentIndex(c.DbGrid1->model()->index(0, 0));
    // Queued before F9, since the receipt asks for both names while the key is being handled.
    prompter.answerInput(QStringLiteral("رضا")).answerInput(QStringLiteral("حسين"));
    ui::key(c.DbGrid1, Qt::Key_F9);
    // The cast gives null both when no report is found and when it is of another type, so the
    // assertion after it covers the two cases before the pointer is used.
    auto* receipt = dynamic_cast<ActiveReport29*>(reports::get(QStringLiteral("ActiveReport29")));
    ASSERT_NE(receipt, nullptr);
    ASSERT_NE(receipt->viewer(), nullptr) << "shown in its viewer";
    // Buyers 101 and 102 of dealer K01, 104 of K02.
    EXPECT_EQ(receipt->pageModel().texts("Field21"), QStringList({"2", "1"}));
}

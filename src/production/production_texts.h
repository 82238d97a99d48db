/*
 * Holds the fixed wording of the production and plate windows as shared constants: captions, grid
 * headings, messages, questions and message titles. The entry window's grid takes its headings
 * from here, and its save and delete take their questions and titles. Some texts are fragments
 * joined at run time, so blanks at their ends belong to the wording. Being inline, each constant
 * is a single object however many sources include the header.
 */
#pragma once
#include <QString>

// Every text the production and plate windows show, letter for letter (Arabic and Persian
// forms of ي/ك differ between them and must not be "corrected").
namespace production::texts {

// Form3 window
inline const QString kForm3Caption = QStringLiteral("ثبت اطلاعات توليد روزانه");
inline const QString kMakeDate = QStringLiteral("تاريخ توليد");
inline const QString kModel = QStringLiteral("مدل");
inline const QString kSystem = QStringLiteral("سيستم");
inline const QString kDesign = QStringLiteral("طرح");
inline const QString kEngineNo = QStringLiteral("شماره موتور");
inline const QString kFrameNo = QStringLiteral("شماره بدنه");
// Heads grid column 7, beside kColourCode on column 5.
inline const QString kColour = QStringLiteral("رنگ");
inline const QString kDocNo = QStringLiteral("شماره سند");
inline const QString kNotes = QStringLiteral("توضيحات");
inline const QString kSave = QStringLiteral("ثبت");
inline const QString kDelete = QStringLiteral("حذف");
inline const QString kExit = QStringLiteral("خروج");
// Heads two grid columns, 1 and 8, so a change here shows in both.
inline const QString kSystemCode = QStringLiteral("كد سيستم");
inline const QString kSystemName = QStringLiteral("نام سيستم");
inline const QString kColourCode = QStringLiteral("كد رنگ");
inline const QString kOfficeCode = QStringLiteral("كد رهوار");
inline const QString kOfficeName = QStringLiteral("نام رهوار");
inline const QString kEnterMakeDate = QStringLiteral("تاريخ توليد را وارد كنيد.");
inline const QString kNoSuchProduct = QStringLiteral("چنين محصولي تعريف نشده است");
inline const QString kEngineTaken = QStringLiteral("اين شماره موتور قبلا ثبت شده است");
// Mixes the Persian ک with the Arabic ي in one word, while kBadProduct below is written with the
// Arabic ك; a search for one spelling misses the other.
inline const QString kEngineRepeated = QStringLiteral("شماره موتور تکراري");
inline const QString kFrameTaken = QStringLiteral("اين شماره بدنه قبلا ثبت شده است");
inline const QString kBadDesign = QStringLiteral("كد سيستم غير معتبر ميباشد");
inline const QString kDocTaken = QStringLiteral("اين شماره سند قبلا ثبت شده است");
// The save asks this for the engine number as typed and again for the number with its prefix.
inline const QString kAskEngine = QStringLiteral("شماره موتور قبلا ثبت شده است. آيا ثبت شود؟ ");
inline const QString kAskSimilarEngine = QStringLiteral("مشابه اين شماره موتور قبلا ثبت شده است. آيا ثبت شود؟ ");
// Unlike the questions around it, this one is handed to the save's checks as a refusal, with the
// question left empty. It applies to the composed frame number; kAskFrame covers the spelling with
// a leading blank.
inline const QString kFrameRefused = QStringLiteral("شماره بدنه قبلا ثبت شده است. ");
inline const QString kAskFrame = QStringLiteral("شماره بدنه قبلا ثبت شده است. آيا ثبت شود؟ ");
inline const QString kAskSimilarFrame = QStringLiteral("مشابه اين شماره بدنه قبلا ثبت شده است. آيا ثبت شود؟ ");
// Told, not asked: it appears once the checks are passed and a typed document number is already
// stored, just before the save replaces that row.
inline const QString kDocOverwritten = QStringLiteral("شماره سند قبلا ثبت شده است.");
// Shown when Produce has no row for the product code; the save then stops without writing.
inline const QString kBadProduct = QStringLiteral("كد محصول غير معتبر ميباشد");
inline const QString kInputCheck = QStringLiteral("كنترل اطلاعات ورودي");
// Title of both delete questions, the first one and the one that gives the count.
inline const QString kDeleteRecord = QStringLiteral("حذف ركورد");
inline const QString kAskDelete = QStringLiteral("آيا ركورد حذف شود؟");
// Joined as kCountHead + count + kCountTail. The blank that ends this text and the one that starts
// the next keep a count such as 3 apart from the words.
inline const QString kCountHead = QStringLiteral("از اين شماره سند تعداد ");
inline const QString kCountTail = QStringLiteral(" وجود دارد. آيا همه پاک شوند؟");
// Form4 window
inline const QString kForm4Caption = QStringLiteral("ثبت شماره شهرباني");
inline const QString kProductCode = QStringLiteral("كدمحصول");
inline const QString kPlateNo = QStringLiteral("شماره پلاك");
// The leading blank is part of the caption.
inline const QString kPlateSeries = QStringLiteral(" سريال پلاك");
inline const QString kOffice = QStringLiteral("راهور");
inline const QString kFixDate = QStringLiteral("تاريخ نصب");
inline const QString kReceiptNo = QStringLiteral("شماره فيش");
inline const QString kReceiptDate = QStringLiteral("تاريخ فيش");
inline const QString kDutyReceipt = QStringLiteral("فيش عوارض");
inline const QString kNoSuchDoc = QStringLiteral("چنين سندي تعريف نشده است");
inline const QString kBadSeries = QStringLiteral("كد سريال غير معتبر است");
inline const QString kBadDoc = QStringLiteral("شماره سند غير معتبر ميباشد");
inline const QString kPlateTaken = QStringLiteral("اين پلاك قبلا تعريف شده است");
inline const QString kAskRemovePlate = QStringLiteral("آيا پلاك حذف شود؟");
inline const QString kRemovePlate = QStringLiteral("حذف پلاك");

} // namespace production::texts

#include "buyers/buyer_window.h"
#include "masterdata/dealers.h"
#include "production/dealer_orders.h"

#include "aftersale/bime.h"
#include "dispatch/plate_search.h"
#include "production/daily_make.h"
#include "platform/toolkit/house.h"
#include "platform/core/vb.h"
#include "platform/data/sql_text.h"
#include "platform/toolkit/controls.h"
#include "platform/toolkit/masked_box.h"
#include "platform/toolkit/prompter.h"
#include "platform/toolkit/record_steps.h"
#include "platform/toolkit/steps.h"
#include "shell/module1.h"

#include <QCheckBox>
#include <QLabel>

namespace buyers {

using namespace platform::toolkit;
using dispatch::PlateSearch;
using platform::data::sqlText;
namespace kit = platform::toolkit::house;

namespace {

const QString kOtherDealerDoc = QStringLiteral("سند وارد شده براي اين نماينده نميباشد");
const QString kOtherDealerEngine = QStringLiteral("شماره موتور وارد شده براي اين نماينده نميباشد");

} // namespace

void Form18::emptyWindow(Key key)
{
    // Every box but those the look-up starts from, the dealer's name where the key is not the
    // document, and the void flag, which a motorcycle not found leaves as it was.
    const QStringList kept = key == Key::Document ? boxNames({"txtDoc_No", "Check1"})
                             : key == Key::Engine ? boxNames({"txtMotor_No", "Text7", "Check1"})
                                                  : boxNames({"txtPelak", "txtPelak_Serial", "Text7", "Check1"});
    // The serial look-up lists its own engines.
    if (key == Key::Serial)
        Clear(c_.txtMotor_No);
    boxes_.clear(boxes_.names(kept));
    emptySteps();
}

void Form18::emptySteps()
{
    steps_.clear();
    c_.Label26->clear();
}

void Form18::showProduction(Key key)
{
    // The box a look-up was typed in keeps what was typed.
    const QStringList typedIn = key == Key::Plate      ? boxNames({"txtPelak"})
                                : key == Key::Document ? boxNames({"txtDoc_No"})
                                : key == Key::Engine   ? boxNames({"txtMotor_No"})
                                                       : QStringList();
    boxes_.show(Rs1, boxes_.shownOnly(typedIn));
    silent({[this] { c_.Label26->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("pelak_serial"))); }});
    // The engine and serial look-ups show the stored "0" as no request number.
    if ((key == Key::Engine || key == Key::Serial) && c_.Text4->text() == u"0")
        c_.Text4->clear();
}

bool Form18::showBuyer()
{
    bool found = false;
    if (!readOrTell([&] {
            found = foundOrThrow(Rs1, QStringLiteral("select * from buy where doc_no=") + sqlText(c_.txtDoc_No->text()));
        }))
        return false;
    if (found) {
        boxes_.show(Rs1);
        steps_.show(Rs1);
    }
    found = false;
    if (!readOrTell([&] { found = foundOrThrow(Rs1, aftersale::bime::byDocument(c_.txtDoc_No->text())); }))
        return false;
    if (found)
        silent({[this] { setCheckValue(c_.stepCheck[4], flag(Rs1, QStringLiteral("bime")).toInt()); },
                [this] { c_.stepDate[4]->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("bime_date"))); }});
    return true;
}

void Form18::notFoundOrRefused(Key key)
{
    // All but the document, the dealer's name, the waybill, the plate's fixing date and receipt,
    // the birthplace, issue date and mobile, the request number and the void flag.
    boxes_.clear(boxes_.names(boxNames({"txtDoc_No", "Text7", "Text6", "Mask3", "Text5", "Text8", "Mask11", "Text9",
                                        "Text4", "Check1"})));
    attempt([&] { setFocusTo(key == Key::Engine ? static_cast<QWidget*>(c_.txtMotor_No) : c_.txtDoc_No); });
    msgBox(kNoSuchDoc);
}

void Form18::lookup(Key key)
{
    found_ = {};
    // Persian digits typed into a key box become the number they spell, in the box too, so the
    // save writes the number found.
    if (key == Key::Document)
        c_.txtDoc_No->setText(vb::asciiDigits(c_.txtDoc_No->text()));
    else if (key == Key::Engine)
        c_.txtMotor_No->setEditText(vb::asciiDigits(c_.txtMotor_No->currentText()));
    else
        c_.txtPelak->setText(vb::asciiDigits(c_.txtPelak->text()));
    emptyWindow(key);
    const QString plate = c_.txtPelak->text();
    if (key == Key::Plate || key == Key::Serial) {
        PlateSearch search(Rs1, c_.txtPelak_Serial, c_.txtMotor_No);
        const auto match = key == Key::Plate ? search.plateEntered(plate) : search.serialEntered(plate);
        if (match == PlateSearch::Several || match == PlateSearch::Failed)
            return;
        if (match == PlateSearch::None) {
            if (key == Key::Plate)
                notFoundOrRefused(key);
            return;
        }
    } else {
        const QString typed = key == Key::Document ? c_.txtDoc_No->text() : c_.txtMotor_No->currentText();
        kit::cancelAndClose(Rs1);
        int count = 0;
        if (!readOrTell([&] {
                Rs1.Open(key == Key::Document ? production::daily_make::byDocument(typed)
                                              : production::daily_make::byEngine(typed));
                count = Rs1.RecordCount();
                if (count > 0)
                    Rs1.MoveFirst();
            }))
            return;
        if (count == 0) {
            notFoundOrRefused(key);
            return;
        }
    }
    showProduction(key);
    const QString engine = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("motor_No"));
    const QString frame = platform::toolkit::textOrEmpty(Rs1, QStringLiteral("Cover_No"));
    c_.Shape3->setVisible(c_.Check1->isChecked());
    attempt([this] { setFocusTo(c_.txtPelak); });

    // The dealer is read before it is compared: a read that failed is no other dealer's motorcycle.
    kit::cancelAndClose(Rs1);
    if (!readOrTell([this] { Rs1.Open(production::orderr::byNumber(c_.Text2->text())); }))
        return;
    silent({[this] { c_.Text1->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("kandid_code"))); }});
    if (key != Key::Serial) {
        c_.Text7->clear();
        kit::cancelAndClose(Rs1);
        if (!readOrTell([this] { Rs1.Open(masterdata::dealers::byCode(c_.Text1->text())); }))
            return;
        silent({[this] { c_.Text7->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("kandid_name"))); }});
    }
    if (!Kandid_Choice.isEmpty() && Kandid_Choice != c_.Text1->text()) {
        msgBox(key == Key::Engine || key == Key::Serial ? kOtherDealerEngine : kOtherDealerDoc);
        if (key != Key::Serial)
            notFoundOrRefused(key);
        return;
    }
    // A buyer that could not be read is not shown as none: a save would write over it.
    if (!showBuyer())
        return;
    found_ = {c_.txtDoc_No->text(), engine, frame};
    if (key != Key::Serial)
        return;
    if (c_.Label26->text().isEmpty()) {
        bool known = false;
        if (!readOrTell([&] {
                known = foundOrThrow(Rs1, QStringLiteral("select * from serial where serial_code=")
                                              + sqlText(c_.txtPelak_Serial->currentText()));
            }))
            return;
        if (!known) {
            attempt([this] { setFocusTo(c_.txtPelak); });
            return;
        }
        silent({[this] { c_.Label26->setText(platform::toolkit::textOrThrow(Rs1, QStringLiteral("serial_name"))); }});
    }
    int enter = 13;
    attempt([&] { shell::Enter_Next(enter, c_.Mask3, c_.txtPelak_Serial); });
}

} // namespace buyers

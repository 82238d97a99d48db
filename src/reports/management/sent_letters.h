#pragma once
#include "reports/management/report_bounds.h"

namespace management {

// One paperwork step of the buyer rows as the dispatch letters print it: a flag and its date
// column in `buy`, and how the letter reads for it.
struct LetterStep {
    int code = 0;
    QString flag, dateColumn, title, addressee; // empty addressee: the dealer
    QString letterLabel;                        // the one letter text left visible
    bool postalLines = false;
};

// Dispatch letters: per dealer and step date, one letter listing the motorcycles whose step was
// done that day, their count written into the letter's text, and a hand-over block.
class SentLetter : public ManagementReport {
public:
    explicit SentLetter(const QString& name);
    void GroupHeader2_Format() override;

    // The letter's count: the rows of one dealer and step date, counted in the store the rows
    // come from.
    static QString countSql(const LetterStep& step, const QString& dealer, const QString& date);

protected:
    // Asks who delivers and who receives the papers, and prints both names.
    void askNames();
    // The letter head: titles, addressee, step date, the letter texts and the headings.
    platform::report::Section& addLetterHead(const QList<Column>& columns);
    void addHandOver();
    LetterStep step_;
};

// The letters for the six steps, chosen by the menu's code (31, 301 to 305).
class ActiveReport25 : public SentLetter {
public:
    ActiveReport25();
    void ActiveReport_ReportStart() override;

    static const QList<LetterStep>& steps();
    // The rows of a step within the filter window's dates and dealers.
    static QString letterSql(const LetterStep& step, const Bounds& b);
};

// The receipt for raw ownership documents: every letter on a page of its own.
class ActiveReport29 : public SentLetter {
public:
    ActiveReport29();
    void ActiveReport_ReportStart() override;

    static const LetterStep& rawStep();
    static QString receiptSql(const Bounds& b);
};

} // namespace management

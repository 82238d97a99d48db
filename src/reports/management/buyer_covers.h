#pragma once
#include "reports/management/report_bounds.h"

namespace management {

// The buyer report's members: the report filter window gives each its SQL text before showing
// it (by the kind of report the user answers), and each prints the rows of that text.
class BuyerCover : public ManagementReport {
public:
    // Printed in that orientation; asksMargin: the bottom margin is asked at each start.
    BuyerCover(const QString& name, int orientation, bool asksMargin = true);
    // Company title, a letter's foot, the margin and what the letter asks, the rows the filter
    // window gave, the print date, counters at "0".
    void ActiveReport_ReportStart() override;
    // Field29: the dealer of the group, then "--".
    void GroupHeader1_Format() override;

protected:
    // What a letter asks after the margin, before its rows are read.
    virtual void askBeforeData() {}
    // Asks the bottom margin (in twips; an answer that is no number keeps the margin it has).
    void askBottomMargin();
    // The data of the text the filter window set.
    void openGivenData();
    // `count` as the number of rows of its dealer group (GroupHeader1, on kandid_code).
    static platform::report::Field& countDealerRows(platform::report::Field& count);
    // The letter head of the two cover letters, a new page per dealer (GroupHeader1): logo,
    // company title, dealer, date and number, and the opening words before the count of the
    // dealer's rows.
    Section& addLetterHead(double height, bool withLetterNumber);
    // The letter's foot (GroupFooter1 under an empty GroupFooter2): closing, signatory and the
    // company's address lines.
    void addClosing(double height, double closingTop, double signTop, double addressTop);

private:
    bool asksMargin_;
};

// Buyer list: every document, with or without registered buyer particulars (answers 1 to 3).
class ActiveReport9 : public BuyerCover {
public:
    ActiveReport9();
};

// Cover letter for identity cards sent to a dealer (answer 4).
class ActiveReport15 : public BuyerCover {
public:
    ActiveReport15();

protected:
    // The letter's number, asked before its rows.
    void askBeforeData() override;
};

// List of ownership documents sent (answers 5 and 6).
class ActiveReport33 : public BuyerCover {
public:
    ActiveReport33();
};

// Documents sent to each dealer, by the date they came in (answer 7).
class ActiveReport44 : public BuyerCover {
public:
    ActiveReport44();
    void PageHeader_Format() override;
};

// Cover letter for smart cards sent to a dealer (answer 8).
class ActiveReport45 : public BuyerCover {
public:
    ActiveReport45();
};

} // namespace management

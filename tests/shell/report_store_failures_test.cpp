// A report whose store fails under it is told, as a store failure is everywhere, never shown empty.
#include "shell_fixture.h"

#include "platform/data/store_failure.h"
#include "platform/data/stores.h"
#include "platform/toolkit/prompter.h"
#include "support/failing_disk.h"

#include <functional>
#include <optional>

using namespace shell_test;
using namespace Qt::StringLiterals;
using velmar_test::FailingDisk;

namespace {

class ReportStoreFailures : public ShellTest {};

// The products' list from the reports' menu, run again after each failure: a store that fails
// is told in the one box of the action, its words after the clerk's sentence; a text the store
// refuses as SQL leaves the report without rows and without a word, on both stores.
TEST_F(ReportStoreFailures, AFailedReadIsToldAndARefusedTextIsNot)
{
    stores.insert(u"produce"_s, {{u"pro_code"_s, u"1101"_s}, {u"Pro_Name"_s, u"ولمار 125"_s}});
    shell::MDIForm1* main = signIn(u"demo"_s, u"demo"_s);
    ASSERT_NE(main, nullptr);
    // The report's own connection, opened when it runs, reads through this disk.
    std::optional<FailingDisk> disk;
    if (!stores.onServer())
        disk.emplace(stores.folder());
    const QString mainStore = platform::data::storePath(platform::data::Store::Main, stores.folder());
    const struct {
        const char* how;
        bool filesOnly;
        FailingDisk::Fault fault;
        QString told; // the box's start; none when empty
    } cases[] = {
        {"its text refused", false, FailingDisk::Fault::None, {}},
        {"an I/O error", true, FailingDisk::Fault::Broken, platform::data::kStoreReadWriteText + u"\ndisk I/O error"_s},
        {"the store busy", true, FailingDisk::Fault::Busy, platform::data::kStoreBusyText},
        {"the store damaged", true, FailingDisk::Fault::Damaged, u"اين پرونده، پرونده داده اين برنامه نيست"_s},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.how);
        if (k.filesOnly && !disk)
            continue;
        const bool refused = k.told.isEmpty();
        if (refused)
            stores.changeMake(u"ALTER TABLE produce RENAME TO produce_away"_s);
        else
            disk->set(k.fault);
        prompter.clear();
        prompter.answer(platform::toolkit::vbOK);
        item(main, u"allreports1"_s, 3)->trigger();
        if (disk)
            disk->set(FailingDisk::Fault::None);
        if (refused) {
            stores.changeMake(u"ALTER TABLE produce_away RENAME TO produce"_s);
            EXPECT_EQ(prompter.texts(), QStringList());
        } else {
            ASSERT_EQ(prompter.boxes().size(), 1);
            EXPECT_TRUE(prompter.texts()[0].startsWith(k.told)) << prompter.texts()[0].toStdString();
        }
        platform::report::reports::unloadAll();
    }

    // Once the store answers, the report shows its rows.
    prompter.clear();
    item(main, u"allreports1"_s, 3)->trigger();
    EXPECT_EQ(prompter.texts(), QStringList());
    platform::report::Report* list = platform::report::reports::get(u"ActiveReport5"_s);
    ASSERT_TRUE(list && list->viewer());
    EXPECT_EQ(list->pageModel().texts(u"Field2"_s), QStringList{u"ولمار 125"_s});
}

} // namespace

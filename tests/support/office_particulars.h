#pragma once
// An office's own particulars file in the data folder, for tests that link the shell.
#include "shell/particulars.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace velmar_test {

// What an office writes into its company.ini; none of it is the demo's.
inline const QByteArray kOfficeParticulars = "# the office's own\n"
                                             "chairman_first = حسن\nchairman_last = اميني\n"
                                             "manager_first = مهدي\nmanager_last = نوري\n"
                                             "address = تبريز، خيابان امام، پلاك 7\naddress_short = تبريز، امام 7\n"
                                             "tel = 041-3333\nfax = 041-4444\npostal_code = 5155\n"
                                             "reg_no = 7788\nreg_date = 80/01/15\n"
                                             "factory_address = تبريز، جاده صنعتي\nfactory_tel = 041-5555\n";

// Writes the file into `folder`; with `load`, reads it as the program's start does. When the
// guard ends the file is gone and the particulars of the run are none again.
class OfficeParticulars {
public:
    explicit OfficeParticulars(const QString& folder, const QByteArray& text = kOfficeParticulars, bool load = true)
        : path_(QDir(folder).filePath(shell::kParticularsFile))
    {
        QFile f(path_);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        if (load)
            shell::loadParticulars();
    }
    ~OfficeParticulars()
    {
        QFile::remove(path_);
        shell::loadParticulars();
    }
    OfficeParticulars(const OfficeParticulars&) = delete;
    OfficeParticulars& operator=(const OfficeParticulars&) = delete;

private:
    QString path_;
};

} // namespace velmar_test

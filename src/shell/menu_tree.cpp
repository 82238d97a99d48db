/*
 * Holds the whole menu as a single constant table and answers three kinds of question about it:
 * which row belongs to an array and index, which arrays exist, and under which rights name an item
 * falls. The table is built once, on the first call of menuTree(), and the lookups scan it from
 * top to bottom without an index of their own. Rows are tied together by names and numbers rather
 * than by pointers: an item points up with parentArray and parentIndex, and the row that opens it
 * points down with target. Both ends of such a link have to agree.
 */
#include "shell/menu_tree.h"

#include <algorithm>

namespace shell {

using namespace Qt::StringLiterals;

// The number belongs to the array the item sits in, not to the one it opens. The row
// ("allreports2", 50) opens "allreports7" but carries sub-number 2, so it gives "AllReports2",
// while the rows inside "allreports7" carry 7 and give "AllReports7". All the items of one array
// therefore share one rights name, and a single item is told apart only by its index.
QString MenuItem::rightsName() const
{
    // Top menu rows do carry a group, so without this test the "information" row would answer
    // "Info", the same name as the items below it. Each row of the tree has a group; the second
    // half of the test matters for a MenuItem built elsewhere, which would otherwise yield a bare
    // number such as "2".
    if (isTopMenu() || group.isEmpty())
        return {};
    // Zero stands for the group's own array and is left out of the name: ("info", 5) gives "Info",
    // not "Info0", and ("allreports", 40) gives "AllReports". With 3 the result is "AllReports3".
    // The spelling and letter case of group go into the name unchanged, so altering them in the
    // table alters the rights name too.
    return subNumber == 0 ? group : group + QString::number(subNumber);
}

// The rows are filled by position in the field order of MenuItem, so two swapped strings or
// numbers still compile. Index is a key with gaps, not a position: "info" runs 1, 2, 5, 8, 10, 14.
// The pair of array and index must stay unique among items, since the lookup stops at the first
// match. A sub-menu is linked from both ends: ("allreports2", 85) has target "allreports4", and
// the rows of "allreports4" name parent "allreports2" and 85. Rows may share a target and differ
// by code, as ActiveReport24 does with 114 and 115.
const std::vector<MenuItem>& menuTree()
{
    using A = MenuAction;
    // allreports1 4 names a colour list that the system does not have: it shows the daily
    // production report, with whatever Report_Code stands.
    // allreports2 70 has no branch in its handler and stays without an action.
    // emkan 9 is ours: nothing else opens the window that takes a received transfer file in.
    static const std::vector<MenuItem> tree = {
        // info
        {u"information"_s, -1, u"&اطلاعات پايه"_s, u""_s, -1, A::TopMenu, -1, u"info"_s, u""_s, u"Info"_s, 0},
        {u"info"_s, 1, u"كدينگ نمايندگيها"_s, u"information"_s, -1, A::Window, -1, u"Form2"_s, u""_s, u"Info"_s, 0},
        {u"info"_s, 2, u"كدينگ محصول"_s, u"information"_s, -1, A::Window, -1, u"Form1"_s, u""_s, u"Info"_s, 0},
        {u"info"_s, 5, u"كدينگ رنگ"_s, u"information"_s, -1, A::Window, -1, u"Form7"_s, u""_s, u"Info"_s, 0},
        {u"info"_s, 8, u"كدينگ طرحها"_s, u"information"_s, -1, A::Window, -1, u"Form8"_s, u""_s, u"Info"_s, 0},
        {u"info"_s, 10, u"كدينگ راهنمائي و رانندگي(راهور)"_s, u"information"_s, -1, A::Window, -1, u"Form9"_s, u""_s, u"Info"_s, 0},
        {u"info"_s, 14, u"كدينگ سريال پلاكها"_s, u"information"_s, -1, A::Window, -1, u"Form25"_s, u""_s, u"Info"_s, 0},
        // actions
        {u"oprations"_s, 1, u"&عمليات"_s, u""_s, -1, A::TopMenu, -1, u"actions"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 1, u"ثبت اطلاعات توليد روزانه"_s, u"oprations"_s, 1, A::Window, -1, u"Form3"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 2, u"كاربرگ توليد"_s, u"oprations"_s, 1, A::Window, -1, u"Form6"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 3, u"ثبت شماره شهرباني"_s, u"oprations"_s, 1, A::Window, -1, u"Form4"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 4, u"ثبت سفارش"_s, u"oprations"_s, 1, A::Window, -1, u"Form17"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 5, u"ثبت درخواست سفارش"_s, u"oprations"_s, 1, A::Window, -1, u"Form5"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 6, u"ثبت بارنامه"_s, u"oprations"_s, 1, A::Window, -1, u"Form12"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 7, u"كاربرگ بارنامه"_s, u"oprations"_s, 1, A::Window, -1, u"Form15"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 9, u"ثبت گارانتي و كارت"_s, u"oprations"_s, 1, A::Window, -1, u"Form13"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 12, u"ثبت خريداران"_s, u"oprations"_s, 1, A::Window, -1, u"Form18"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 15, u"تخصيص به نمايندگي"_s, u"oprations"_s, 1, A::Window, -1, u"Form26"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 20, u"ثبت كالاي مرجوعي"_s, u"oprations"_s, 1, A::Window, -1, u"Form27"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 30, u"کاربرگ خريدار"_s, u"oprations"_s, 1, A::Window, -1, u"Form30"_s, u""_s, u"Actions"_s, 0},
        {u"actions"_s, 40, u"ثبت بيمه نامه"_s, u"oprations"_s, 1, A::Window, -1, u"Form32"_s, u""_s, u"Actions"_s, 0},
        // allreports
        {u"reports"_s, -1, u"&گزارشات"_s, u""_s, -1, A::TopMenu, -1, u"allreports"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports"_s, 1, u"گزارش اطلاعات پايه"_s, u"reports"_s, -1, A::SubMenu, -1, u"allreports1"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports1"_s, 1, u"گزارش نمايندگيها به ترتيب كد"_s, u"allreports"_s, 1, A::Report, 550, u"ActiveReport2"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports1"_s, 2, u"گزارش نمايندگيها به ترتيب نام"_s, u"allreports"_s, 1, A::Report, 551, u"ActiveReport2"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports1"_s, 3, u"گزارش محصول"_s, u"allreports"_s, 1, A::Report, -1, u"ActiveReport5"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports1"_s, 4, u"گزارش رنگ"_s, u"allreports"_s, 1, A::Report, -1, u"ActiveReport10"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports1"_s, 5, u"گزارش طرحها"_s, u"allreports"_s, 1, A::Report, -1, u"ActiveReport7"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports1"_s, 6, u"گزارش راهنمايي و رانندگي"_s, u"allreports"_s, 1, A::Report, -1, u"ActiveReport8"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports1"_s, 10, u"گزارش سريال پلاكها"_s, u"allreports"_s, 1, A::Report, -1, u"ActiveReport14"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports1"_s, 20, u"ليست خريداران"_s, u"allreports"_s, 1, A::Report, -1, u"ActiveReport47"_s, u""_s, u"AllReports"_s, 1},
        {u"allreports"_s, 2, u"گزارشهاي عملياتي"_s, u"reports"_s, -1, A::SubMenu, -1, u"allreports2"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports2"_s, 1, u"مجوز ترخيص"_s, u"allreports"_s, 2, A::Filter19Titled, 7, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 3, u"آمار تحويل موتورها"_s, u"allreports"_s, 2, A::Filter19Titled, 1, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 5, u"آمار مانده تعهدها"_s, u"allreports"_s, 2, A::Filter19Titled, 2, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 6, u"گزارش خريدار"_s, u"allreports"_s, 2, A::Filter19Titled, 25, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 7, u"گزارش گارانتي"_s, u"allreports"_s, 2, A::Filter19Titled, 33, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 8, u"گزارش توليدروزانه"_s, u"allreports"_s, 2, A::Filter20, 26, u"Form20"_s, u"گزاش توليد روزانه"_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 9, u"گزارش بارنامه"_s, u"allreports"_s, 2, A::Filter19Check, 3, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 10, u"گزارش بارنامه رهگشا"_s, u"allreports"_s, 2, A::Filter19Check, 345, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 11, u"چاپ سند"_s, u"allreports"_s, 2, A::Filter22, 4, u"Form22"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 12, u"چاپ خريدار"_s, u"allreports"_s, 2, A::Filter22, 5, u"Form22"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 13, u"گزارش خلاصه تعهدها"_s, u"allreports"_s, 2, A::Filter19Titled, 6, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 14, u"گزارش خلاصه مانده مشتريان"_s, u"allreports"_s, 2, A::ResetFilter, -1, u"ActiveReport16"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 16, u"فاكتور فروش"_s, u"allreports"_s, 2, A::Unavailable, -1, u""_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 22, u"گزارش تاريخ نصب پلاک"_s, u"allreports"_s, 2, A::Filter20, 27, u"Form20"_s, u"گزاش تاريخ نصب پلاکها"_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 25, u"گزارش موتورهاي مرجوعي"_s, u"allreports"_s, 2, A::Report, -1, u"ActiveReport17"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 40, u"كارت وضعيت نماينده"_s, u"allreports"_s, 2, A::Filter19Titled, 28, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 50, u"آمار"_s, u"allreports"_s, 2, A::SubMenu, -1, u"allreports7"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports7"_s, 10, u"آمار توليد و مانده موتور بتفكيك رنگ"_s, u"allreports2"_s, 50, A::Filter19Titled, 34, u"Form19"_s, u""_s, u"AllReports"_s, 7},
        {u"allreports7"_s, 20, u"آمار توليد و مانده موتور كلي"_s, u"allreports2"_s, 50, A::Filter19Titled, 340, u"Form19"_s, u""_s, u"AllReports"_s, 7},
        {u"allreports7"_s, 30, u"آمار سفارشات بتفكيك مشتري"_s, u"allreports2"_s, 50, A::Filter19Titled, 341, u"Form19"_s, u""_s, u"AllReports"_s, 7},
        {u"allreports7"_s, 40, u"آمار سفارشات بتفكيك محصول"_s, u"allreports2"_s, 50, A::Filter19Titled, 342, u"Form19"_s, u""_s, u"AllReports"_s, 7},
        {u"allreports7"_s, 50, u"آمار سفارشات كلي بتفكيك محصول"_s, u"allreports2"_s, 50, A::Filter19Titled, 343, u"Form19"_s, u""_s, u"AllReports"_s, 7},
        {u"allreports7"_s, 60, u"آمار سفارشات كليه محصولات"_s, u"allreports2"_s, 50, A::Filter19Titled, 344, u"Form19"_s, u""_s, u"AllReports"_s, 7},
        {u"allreports2"_s, 70, u"گزارش اسناد ارسالي براي دريافت كارت"_s, u"allreports"_s, 2, A::Nothing, -1, u""_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 85, u"گزارشات نواقص"_s, u"allreports"_s, 2, A::SubMenu, -1, u"allreports4"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports4"_s, 50, u"اسناد فاقد پلاك"_s, u"allreports2"_s, 85, A::Report, 114, u"ActiveReport24"_s, u""_s, u"AllReports"_s, 4},
        {u"allreports4"_s, 100, u"گزارش اسناد فاقد تاريخ ثبت پلاك"_s, u"allreports2"_s, 85, A::Report, 115, u"ActiveReport24"_s, u""_s, u"AllReports"_s, 4},
        {u"allreports4"_s, 150, u"گزارش اسناد فاقد خريدار"_s, u"allreports2"_s, 85, A::Report, -1, u"ActiveReport26"_s, u""_s, u"AllReports"_s, 4},
        {u"allreports2"_s, 87, u"ليست پلاكهاي ثبت شده بتفكيك شهر و تاريخ ثبت"_s, u"allreports"_s, 2, A::Filter19Titled, 356, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 88, u"گزارش مجموع موتورهاي شماره گذاري شده بتفکيک موتور"_s, u"allreports"_s, 2, A::Filter19Titled, 388, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 90, u"گزارش اطلاعات تکراري"_s, u"allreports"_s, 2, A::SubMenu, -1, u"allreports3"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports3"_s, 10, u"گزارش شماره سندهاي تکراري"_s, u"allreports2"_s, 90, A::Filter20, 29, u"Form20"_s, u"گزاش شماره سندهاي تکراري"_s, u"AllReports"_s, 3},
        {u"allreports3"_s, 20, u"گزارش شماره موتورهاي تکراري"_s, u"allreports2"_s, 90, A::Filter20, 30, u"Form20"_s, u"گزاش شماره موتورهاي تکراري"_s, u"AllReports"_s, 3},
        {u"allreports3"_s, 30, u"گزارش شماره بدنه هاي تکراري"_s, u"allreports2"_s, 90, A::Filter20, 32, u"Form20"_s, u"گزاش شماره بدنه هاي تکراري"_s, u"AllReports"_s, 3},
        {u"allreports2"_s, 100, u"گزارش کارت هوشمند"_s, u"allreports"_s, 2, A::Filter19Titled, 35, u"Form19"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 150, u"گزارش نمودار"_s, u"allreports"_s, 2, A::Window, -1, u"Form31"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 160, u"نامه ارسال اسناد مالكيت"_s, u"allreports"_s, 2, A::Unavailable, -1, u""_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 170, u"گزارش مشخصات موتور سيكلت"_s, u"allreports"_s, 2, A::Report, -1, u"ActiveReport51"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports2"_s, 180, u"مراسلات"_s, u"allreports"_s, 2, A::SubMenu, -1, u"allreports6"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports6"_s, 10, u"ارسال اسناد خام براي نماينده"_s, u"allreports2"_s, 180, A::Filter19Titled, 300, u"Form19"_s, u""_s, u"AllReports"_s, 6},
        {u"allreports6"_s, 20, u"ارسال اسناد مالكيت براي نماينده"_s, u"allreports2"_s, 180, A::Filter19Titled, 31, u"Form19"_s, u""_s, u"AllReports"_s, 6},
        {u"allreports6"_s, 25, u"ارسال اسناد موتور به راهور"_s, u"allreports2"_s, 180, A::Filter19Titled, 301, u"Form19"_s, u""_s, u"AllReports"_s, 6},
        {u"allreports6"_s, 30, u"ارسال كارت موتور براي نماينده"_s, u"allreports2"_s, 180, A::Filter19Titled, 302, u"Form19"_s, u""_s, u"AllReports"_s, 6},
        {u"allreports6"_s, 35, u"ارسال اسناد به بيمه گذار"_s, u"allreports2"_s, 180, A::Filter19Titled, 303, u"Form19"_s, u""_s, u"AllReports"_s, 6},
        {u"allreports6"_s, 40, u"ارسال كارت بيمه براي نماينده"_s, u"allreports2"_s, 180, A::Filter19Titled, 304, u"Form19"_s, u""_s, u"AllReports"_s, 6},
        {u"allreports6"_s, 45, u"ارسال اسناد براي كارت سوخت"_s, u"allreports2"_s, 180, A::Filter19Titled, 305, u"Form19"_s, u""_s, u"AllReports"_s, 6},
        {u"allreports2"_s, 190, u"گزارش جزئيات خريداران بتفکيک منطقه پلاک"_s, u"allreports"_s, 2, A::Report, -1, u"ActiveReport66"_s, u""_s, u"AllReports"_s, 2},
        {u"allreports"_s, 4, u"گزارشات موتورهاي ارسالي"_s, u"reports"_s, -1, A::SubMenu, -1, u"allreports8"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports8"_s, 10, u"گزارش موتورهاي بارنامه شده"_s, u"allreports"_s, 4, A::Filter19, 810, u"Form19"_s, u""_s, u"AllReports"_s, 8},
        {u"allreports"_s, 5, u"گزارش مجموع ارسال موتور به نمايندگان بتفکيک محصول"_s, u"reports"_s, -1, A::Filter19, 310, u"Form19"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports"_s, 10, u"گزارش مجموع ارسال موتور به نمايندگان بتفکيک بارنامه"_s, u"reports"_s, -1, A::Filter19, 311, u"Form19"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports"_s, 30, u"گزارش سفارشات بر اساس نماينده"_s, u"reports"_s, -1, A::Filter19, 330, u"Form19"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports"_s, 40, u"گزارش کلي سفارشات"_s, u"reports"_s, -1, A::Filter19, 327, u"Form19"_s, u""_s, u"AllReports"_s, 0},
        {u"allreports"_s, 50, u"آمار تعداد پلاکهاي داراي خريدار"_s, u"reports"_s, -1, A::Window, -1, u"Form33"_s, u""_s, u"AllReports"_s, 0},
        // emkan
        {u"emkanat"_s, -1, u"ا&مكانات"_s, u""_s, -1, A::TopMenu, -1, u"emkan"_s, u""_s, u"Emkan"_s, 0},
        {u"emkan"_s, 0, u"ddd"_s, u"emkanat"_s, -1, A::Unavailable, -1, u""_s, u""_s, u"Emkan"_s, 0},
        {u"emkan"_s, 1, u"تهيه نسخه پشتيبان"_s, u"emkanat"_s, -1, A::Window, -1, u"FrmBackUp"_s, u""_s, u"Emkan"_s, 0},
        {u"emkan"_s, 2, u"تعيين سطوح دسترسي كاربران"_s, u"emkanat"_s, -1, A::Window, -1, u"UserView_Form"_s, u""_s, u"Emkan"_s, 0},
        {u"emkan"_s, 6, u"ايجاد فايل انتقالي"_s, u"emkanat"_s, -1, A::Window, -1, u"Form23"_s, u""_s, u"Emkan"_s, 0},
        {u"emkan"_s, 8, u"دريافت فايل"_s, u"emkanat"_s, -1, A::Window, -1, u"Form34"_s, u""_s, u"Emkan"_s, 0},
        {u"emkan"_s, 9, u"ثبت فايل دريافتي در سيستم"_s, u"emkanat"_s, -1, A::Window, -1, u"Form24"_s, u""_s, u"Emkan"_s, 0},
        {u"emkan"_s, 10, u"خروج"_s, u"emkanat"_s, -1, A::Exit, -1, u""_s, u""_s, u"Emkan"_s, 0},
    };
    // Callers get the table itself, not a copy. It is constant and lives until the program ends,
    // so references and pointers to its rows stay valid for the whole run, which findMenuItem
    // relies on when it hands out row addresses. Initialisation of the static happens once, even
    // when several threads make the first call together.
    return tree;
}

// Both parts of the key must match, because an index alone repeats across arrays: ("allreports2",
// 10) stores code 345, while ("allreports7", 10) stores 34. The array name is compared with letter
// case, so "Info", which is the rights group, finds nothing where "info" does. The result points
// into the shared table; the caller must not delete it and need not copy it.
const MenuItem* findMenuItem(const QString& array, int index)
{
    // The reference in the loop is essential: with a copy, the returned address would point to a
    // variable that is gone after the return. Top menus are passed over even when name and index
    // fit, so ("oprations", 1) gives no row although the table has one with exactly these values.
    // For ("allreports4", 100) the scan ends at the report row with code 115.
    for (const MenuItem& item : menuTree())
        if (!item.isTopMenu() && item.array == array && item.index == index)
            return &item;
    // Reached for an unknown array, for a top menu's name and for a gap in the numbering, such as
    // ("info", 3). Callers have to test the pointer before they read the row.
    return nullptr;
}

// With the present table the result is info, actions, allreports, allreports1, allreports2,
// allreports7, allreports4, allreports3, allreports6, allreports8, emkan. The order follows the
// first row of each array and not the digits in the names, so moving a block of rows changes it.
// The list is built anew on each call and belongs to the caller.
std::vector<QString> menuArrays()
{
    // Doubles as the result and as the record of names already met. A linear search through it is
    // enough for so few arrays, and unlike a sorted set it keeps the order of appearance.
    std::vector<QString> names;
    // The search covers all collected names because the rows of one array need not be adjacent:
    // "allreports" appears at item 1, is interrupted by the rows of "allreports1", and returns at
    // item 2. Comparing with just the last name would list it twice. Names come from the array
    // field alone, so a sub-menu that is a target but has no rows would not be listed.
    for (const MenuItem& item : menuTree())
        if (!item.isTopMenu() && std::find(names.begin(), names.end(), item.array) == names.end())
            names.push_back(item.array);
    // Top menu control names such as "reports" are absent, so each name returned here has at least
    // one row that findMenuItem can find.
    return names;
}

} // namespace shell

#pragma once
#include "platform/data/store_failure.h"

#include <QByteArray>
#include <QString>

// What a clerk reads when the office's database server fails: a sentence that says what
// happened and what to do; the server's own words follow on the next line for whoever keeps
// the server.
namespace platform::data {

// The server cannot be reached (no answer to a new connection within its wait).
inline const QString kServerUnreachableText =
    QStringLiteral("سرور بانك اطلاعات در دسترس نيست. شبكه و نام سرور را بررسي كنيد.");
// The connection was open and the server stopped answering on it.
inline const QString kServerSilentText = QStringLiteral(
    "سرور بانك اطلاعات پاسخ نمي دهد و كار انجام نشد. شبكه و روشن بودن سرور را بررسي كنيد و دوباره سعي كنيد.");
inline const QString kConnectionLostText =
    QStringLiteral("ارتباط با سرور بانك اطلاعات قطع شد (شايد سرور دوباره راه اندازي مي شود) و كار انجام نشد. "
                   "چند لحظه بعد دوباره سعي كنيد و اگر نشد شبكه و سرور را بررسي كنيد.");
inline const QString kServerRefusedText =
    QStringLiteral("سرور بانك اطلاعات اتصال را نپذيرفت؛ برنامه سرور اجرا نمي شود يا نشاني آن درست نيست. "
                   "روشن بودن سرور و نشاني آن را در تنظيم اتصال بررسي كنيد.");
inline const QString kServerUnknownText =
    QStringLiteral("نام سرور بانك اطلاعات در شبكه پيدا نشد. نام سرور را در تنظيم اتصال بررسي كنيد.");
inline const QString kServerSettingWrongText =
    QStringLiteral("تنظيم اتصال به سرور بانك اطلاعات درست نوشته نشده است. آن را بررسي و درست كنيد.");
inline const QString kServerSignInText =
    QStringLiteral("سرور بانك اطلاعات كاربر يا رمز اين ايستگاه را نپذيرفت. "
                   "نام كاربر و رمز تنظيم اتصال را با مسئول سرور بررسي كنيد.");
inline const QString kNoDatabaseText =
    QStringLiteral("بانك اطلاعاتي كه در تنظيم اتصال نام برده شده روي سرور نيست. نام بانك را با مسئول سرور بررسي كنيد.");
inline const QString kServerStoppingText =
    QStringLiteral("سرور بانك اطلاعات در حال خاموش شدن يا راه اندازي است و اتصال تازه نمي پذيرد. "
                   "چند لحظه بعد دوباره سعي كنيد.");
inline const QString kServerDiskFullText =
    QStringLiteral("ديسك سرور بانك اطلاعات پر است و كار انجام نشد. به مسئول سرور خبر دهيد تا جا باز كند.");
inline const QString kServerResourcesText =
    QStringLiteral("حافظه يا اتصال هاي سرور بانك اطلاعات تمام شده است و كار انجام نشد. "
                   "چند لحظه بعد دوباره سعي كنيد و اگر تكرار شد به مسئول سرور خبر دهيد.");
inline const QString kServerTimeoutText =
    QStringLiteral("كار در سرور بانك اطلاعات از زمان مجاز بيشتر طول كشيد يا لغو شد و انجام نشد. "
                   "دوباره سعي كنيد و اگر تكرار شد به مسئول سرور خبر دهيد.");
inline const QString kServerConflictText =
    QStringLiteral("كار با كار همزمان ايستگاه ديگري تداخل كرد و انجام نشد. دوباره سعي كنيد.");
inline const QString kServerPermissionText =
    QStringLiteral("كاربر اين ايستگاه در سرور بانك اطلاعات اجازه اين كار را ندارد و كار انجام نشد. "
                   "به مسئول سرور خبر دهيد.");
// The link broke while a save's COMMIT was on its way; what the server said of it on the
// connection made next.
inline const QString kSaveDoneLinkLostText =
    QStringLiteral("ارتباط با سرور بانك اطلاعات در پايان ذخيره قطع شد، ولي سرور مي گويد اطلاعات ذخيره شده است.");
inline const QString kSaveUndoneLinkLostText =
    QStringLiteral("ارتباط با سرور بانك اطلاعات در پايان ذخيره قطع شد و سرور مي گويد اطلاعات ذخيره نشده است. "
                   "دوباره ذخيره كنيد.");
// The server could not be asked yet: it is asked on the next connection, and the clerk told then.
inline const QString kSaveUnknownText =
    QStringLiteral("ارتباط با سرور بانك اطلاعات در پايان ذخيره قطع شد و هنوز معلوم نيست اطلاعات ذخيره شد يا نه. "
                   "وقتي سرور دوباره پاسخ دهد برنامه مي گويد؛ تا آن وقت آن را دوباره ذخيره نكنيد.");
inline const QString kEarlierSaveDoneText =
    QStringLiteral("سرور بانك اطلاعات دوباره پاسخ مي دهد: ذخيره اي كه هنگام قطع ارتباط معلوم نبود انجام شده است.");
inline const QString kEarlierSaveUndoneText =
    QStringLiteral("سرور بانك اطلاعات دوباره پاسخ مي دهد: ذخيره اي كه هنگام قطع ارتباط معلوم نبود انجام نشده است. "
                   "آن را دوباره ذخيره كنيد.");
inline const QString kServerFailedText =
    QStringLiteral("سرور بانك اطلاعات كار را انجام نداد. دوباره سعي كنيد و اگر تكرار شد متن زير را به مسئول سرور نشان دهيد.");

// The clerk's sentence for a statement the server failed with SQLSTATE `state`, then `words`
// (the server's message) on the next line.
QString serverFailureText(const QByteArray& state, const QString& words);
// The same for a connection libpq could not make: `words` is libpq's message, needsPassword
// what libpq says of it (PQconnectionNeedsPassword). libpq gives no SQLSTATE for a refused
// start, so its message tells what kind of refusal it was.
QString connectFailureText(const QString& words, bool needsPassword = false);

} // namespace platform::data

#include "tests/support/documents/TypedPages.h"

namespace korvane::test {

std::vector<TypedPage> typedPages() {
    std::vector<TypedPage> pages;

    pages.push_back(
        {"numbered list",
         {"Selects for the album", "1. _0928_0012", "2. _0928_0047", "3. _0928_0103 (cover)",
          "4. _0928_0158", "5. _0928_0160", "6. _0928_0211 - brighter please", "7. _0928_0299",
          "8. _0928_0300", "9. _0928_0417", "10. _0928_1520", "Total: 10 photos"},
         {},
         {"_0928_0012", "_0928_0047", "_0928_0103", "_0928_0158", "_0928_0160", "_0928_0211",
          "_0928_0299", "_0928_0300", "_0928_0417", "_0928_1520"}});

    TypedPdfLayout table;
    table.pointSize = 11;
    table.lineStep = 24;
    table.columns = {60, 100, 230, 300};
    pages.push_back({"table with page and memo columns",
                     {"No.\tFile\tPage\tMemo", "1\t_0928_0231\tp. 2\tcrop tighter",
                      "2\t_0928_0240\tp. 3\t2023/09/28 retake",
                      "3\t_0928_0266\t4\ttel 03 5551 0928", "4\t_0928_0301\tp. 5\tspread, 10:07",
                      "5\t_0928_0302\tp. 6\t2023.09.28", "6\t_0928_0345\t12\t9/28 evening",
                      "7\t_0928_0388\tp. 13\tskin retouch", "8\t_0928_0390\t14\t3 copies"},
                     table,
                     {"_0928_0231", "_0928_0240", "_0928_0266", "_0928_0301", "_0928_0302",
                      "_0928_0345", "_0928_0388", "_0928_0390"}});

    TypedPdfLayout japanese;
    japanese.family = QStringLiteral("Noto Sans CJK JP");
    pages.push_back(
        {"Japanese headings with full-width punctuation",
         {QStringLiteral("【セレクトのご連絡】"), QStringLiteral("９月２８日撮影分（計６枚）"),
          QStringLiteral("■表紙：_0928_0412"), QStringLiteral("・見開き：_0928_0418、_0928_0420"),
          QStringLiteral("・集合写真：_0928_0433（明るめに）"),
          QStringLiteral("・予備：_0928_0451／_0928_0466"),
          QStringLiteral("以上、よろしくお願いいたします。")},
         japanese,
         {"_0928_0412", "_0928_0418", "_0928_0420", "_0928_0433", "_0928_0451", "_0928_0466"}});

    pages.push_back(
        {"names with extensions",
         {"Files we chose", "_0928_0512.jpg", "_0928_0513.JPG", "_0928_0520.CR3",
          "_0928_0533.jpeg (black and white)", "_0928_0541.NEF, _0928_0542.NEF", "_0928_0600.png"},
         {},
         {"_0928_0512", "_0928_0513", "_0928_0520", "_0928_0533", "_0928_0541", "_0928_0542",
          "_0928_0600"}});

    TypedPdfLayout columns;
    columns.columns = {60, 320};
    pages.push_back(
        {"two columns",
         {"Ceremony\tReception", "_0928_0601\t_0928_0650", "_0928_0604\t_0928_0677",
          "_0928_0618\t_0928_0689", "_0928_0620\t_0928_0702", "_0928_0633\t", "\t_0928_0718"},
         columns,
         {"_0928_0601", "_0928_0650", "_0928_0604", "_0928_0677", "_0928_0618", "_0928_0689",
          "_0928_0620", "_0928_0702", "_0928_0633", "_0928_0718"}});

    TypedPdfLayout mail;
    mail.family = QStringLiteral("Noto Sans CJK JP");
    mail.pointSize = 10;
    mail.lineStep = 20;
    pages.push_back(
        {"mail printed to PDF",
         {QStringLiteral("From: 佐藤 花子 <hanako.sato@example.jp>"),
          QStringLiteral("Sent: Thursday, September 28, 2023 10:07 PM"),
          QStringLiteral("To: studio@example.com"),
          QStringLiteral("Subject: Re: セレクトについて (9/28)"), QString(),
          QStringLiteral("いつもお世話になっております。"),
          QStringLiteral("以下の写真でお願いします。"), QString(),
          QStringLiteral("_0928_0702, _0928_0715, _0928_0731"),
          QStringLiteral("_0928_0744 は少し明るめに、_0928_0758 はトリミングを。"),
          QStringLiteral("_0928_0802"), QString(), QStringLiteral("よろしくお願いします。"),
          QStringLiteral("佐藤"), QStringLiteral("Tel: 090 1234 5678"),
          QStringLiteral("> 2023/09/28 18:30 studio wrote:"),
          QStringLiteral("> 全 812 枚をお送りします。")},
         mail,
         {"_0928_0702", "_0928_0715", "_0928_0731", "_0928_0744", "_0928_0758", "_0928_0802"}});
    return pages;
}

}  // namespace korvane::test

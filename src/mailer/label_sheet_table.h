// The rows of an array of LabelSheet (mailer/mailer.h), included inside it.
// Made by tools/label-sheets.py from gLabels' templates (Debian's glabels-data);
// do not edit. Part, brand, description, paper, then in points: the paper's
// width and height, the label's width, height and margin, the first label's
// left and top, the pitch across and down; then the labels across and down.
// clang-format off
    {"5160", "Avery", "Address Labels", "US-Letter", 612, 792, 189, 72, 4.5, 11.25, 36, 200.25, 72, 3, 10},  // avery-us-templates.xml
    {"5161", "Avery", "Address Labels", "US-Letter", 612, 792, 288, 72, 4.5, 11.25, 36, 301.5, 72, 2, 10},  // avery-us-templates.xml
    {"5162", "Avery", "Address Labels", "US-Letter", 612, 792, 288, 96, 4.5, 11.25, 60, 301.5, 96, 2, 7},  // avery-us-templates.xml
    {"5163", "Avery", "Shipping Labels", "US-Letter", 612, 792, 288, 144, 9, 11.7, 36, 301.5, 144, 2, 5},  // avery-us-templates.xml
    {"5164", "Avery", "Shipping Labels", "US-Letter", 612, 792, 288, 240, 9, 11.25, 36, 301.5, 240, 2, 3},  // avery-us-templates.xml
    {"5196", "Avery", "Diskette Labels", "US-Letter", 612, 792, 198, 198, 4.5, 9, 36, 198, 216, 3, 3},  // avery-us-templates.xml
    {"6490", "Avery", "Diskette Labels", "US-Letter", 612, 792, 193.5, 144, 4.5, 9, 36, 200.25, 144, 3, 5},  // avery-us-templates.xml
    {"L7160", "Avery", "Mailing labels", "A4", 595.2756, 841.8898, 181.4, 108, 5, 21.2, 43.9, 187.2, 108, 3, 7},  // avery-iso-templates.xml
    {"L7161", "Avery", "Mailing labels", "A4", 595.2756, 841.8898, 180.2, 132.6, 5, 21, 23, 186.9, 132.5, 3, 6},  // avery-iso-templates.xml
    {"L7163", "Avery", "Mailing labels", "A4", 595.2756, 841.8898, 280.9, 108, 5, 9.5, 43, 292, 108, 2, 7},  // avery-iso-templates.xml
    // clang-format on

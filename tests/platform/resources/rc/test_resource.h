// Identifiers of the resource tests' own script, test.rc.
#pragma once

#define IDR_SAMPLE 301 // "MD2": sample.bin; "PCX": other.bin
#define IDR_RCDATA 302 // RT_RCDATA: sample.bin
#define IDR_INLINE 303 // RT_RCDATA: inline bytes "abc" and the word 0x4443

#define IDM_PLAIN 310    // MENU: pop-ups, nesting, checked, greyed, separator
#define IDA_KEYS 320     // ACCELERATORS: virtual keys with modifiers, characters
#define IDD_PLAIN 330    // DIALOG (DLGTEMPLATE)
#define IDD_EXTENDED 331 // DIALOGEX with extended styles and a bold italic font
#define IDI_SAMPLE 340   // ICON: test.ico, images of 4, 24 and 32 bits

#define IDC_LABEL 501
#define IDC_FIELD 502
#define IDC_CUSTOM 503
#define IDC_LIST 504
#define IDC_PICTURE 505

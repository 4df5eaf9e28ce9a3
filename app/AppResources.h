// Identifiers of the resources the frame loads itself: the window's icon, its
// class menu and accelerator table, and the About box. A program's resource
// script defines resources under these identifiers.
#pragma once

#define IDI_MD2 128
#define IDC_MD2 109 // menu 109 and accelerator table 109
#define IDD_ABOUTBOX 103

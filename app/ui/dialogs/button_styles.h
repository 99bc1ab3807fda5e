#pragma once

class QPushButton;

// The two button looks of the dialogs: a quiet text button in the accent colour and the
// emphasised button filled with the accent colour.
void styleTextButton(QPushButton *button);
void styleFilledButton(QPushButton *button);

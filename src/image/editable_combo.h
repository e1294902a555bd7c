#pragma once

class QComboBox;

// Makes a combo box editable without letting it grow: typed text never joins
// its list, and Return never rewrites the text to a list entry of another
// letter case. Return still reaches the window (a dialog's default button).
void make_editable(QComboBox* box);

#pragma once

class QWidget;

// Names that assistive technology reads for the window's inputs. Most inputs are named by the
// label beside them: the label is made their buddy, so the name follows the language by itself
// (and a combo box, which Qt announces by its current entry, is "labelled by" it). Inputs
// without a label get a translated name of their own.
namespace AccessibleNames {

// Makes each caption label the buddy of the input it names: "<input>Caption" by the form's
// naming, and the few older labels from a table.
void linkLabels(QWidget* root);
// Names the inputs that have no label, in the current language; run again after a switch.
void apply(QWidget* root);

} // namespace AccessibleNames

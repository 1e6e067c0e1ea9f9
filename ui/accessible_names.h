#pragma once
// What a screen reader hears for the window's painted controls: the swatches by their
// colour, the legend circles by residue and colour, the background slot, the row buttons,
// the row box and the track bar by their label, and the picture with the readout of the cell
// under the pointer as its description.
class Tform1;

namespace lodra {

void NameControls(Tform1& form);
// After the readout changed: the picture's description follows it.
void DescribeReadout(Tform1& form);

}  // namespace lodra

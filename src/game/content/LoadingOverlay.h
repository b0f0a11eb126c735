#pragma once
// The loading overlay shown between screens: a deep-sea backdrop with rising bubbles, the game's title,
// the frame the MREC is placed in, a rotating tip and the progress bar. Built once per run and kept
// across loads.
namespace content {

// Makes the overlay unless it exists already. Every scene a run can start in calls it while it is
// built, so the overlay is there before the first scene change.
void EnsureLoadingOverlay();

}  // namespace content

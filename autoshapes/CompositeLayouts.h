/*
 * Declares one accessor per composite shape layout, each returning a reference to a layout built
 * once. A shape passes that reference to TCompositeShape's constructor, as the banners do. Three
 * of the layouts start from a copy of another: Banderole1, Papierrolle1 and RundPfeilU.
 */
#pragma once

#include "autoshapes/CompositeShape.h"

// How each composite shape paints, outlines, bounds and hit-tests its
// parts (part numbers from 0).
const TCompositeLayout& BanderoleLayout();
const TCompositeLayout& PapierrolleLayout();
const TCompositeLayout& RundPfeilRLayout();
const TCompositeLayout& SonneLayout();
const TCompositeLayout& GefalteteEckeLayout();
const TCompositeLayout& PfeilZebraLayout();
const TCompositeLayout& SmileyLayout();
const TCompositeLayout& ZylinderLayout();
const TCompositeLayout& RadLayout();
const TCompositeLayout& WuerfelLayout();
const TCompositeLayout& RechtsGekrPfeilLayout();
const TCompositeLayout& RahmenLayout();
const TCompositeLayout& LegendeWolkeLayout();
const TCompositeLayout& Banderole1Layout();
const TCompositeLayout& Papierrolle1Layout();
const TCompositeLayout& BandGekrLayout();
const TCompositeLayout& RundPfeilLOLayout();
const TCompositeLayout& RundPfeilULayout();

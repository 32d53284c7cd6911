/*
 * Supplies two fixed name lists, each built once on first call and returned by reference: the 72
 * shapes the flyout offers in nine rows of eight, and the registered classes it leaves out.
 */
#include "autoshapes/AutoShapeClassNames.h"

const QStringList& AutoShapeClassNames()
{
  // A function-local static, so every caller shares one list for the program's life. A name's
  // position is its cell, for example "TLegendePfeilRShape" is index 44 (column 4, row 5).
  static const QStringList names = {
    // row 0
    "TRechteckShape", "TParallelogrammShape", "TTrapezShape", "TRauteShape", "TPfeilShape", "TPfeilLShape",
    "TPfeilOShape", "TPfeilUShape",
    // row 1
    "TRoundRectShape", "TOctettShape", "TDreieckGleichseitigShape", "TDreieckRechtWShape", "TPfeilLRShape",
    "TPfeilOUShape", "TPfeilLROUShape", "TPfeilLROShape",
    // row 2
    "TEllipseShape", "TSextettShape", "TKreuzShape", "TRegelQuintettShape", "TRechteckPfeilShape",
    "TPfeilShape180", "TPfeilLOShape", "TPfeilRechtWOShape",
    // row 3
    "TZylinderShape", "TWuerfelShape", "TRahmenShape", "TGefalteteEckeShape", "TRundPfeilRShape",
    "TRundPfeilLShape", "TRundPfeilOShape", "TRundPfeilUShape",
    // row 4
    "TSmileyShape", "TRadShape", "TSchmuckrahmenShape", "THalbbogenShape", "TPfeilZebraShape",
    "TPfeilKerbeShape", "TDirectionArrowShape", "TDirectionArrowNotchShape",
    // row 5
    "THerzShape", "TGewitterblitzShape", "TSonneShape", "TMondShape", "TLegendePfeilRShape",
    "TLegendePfeilLShape", "TLegendePfeilOShape", "TLegendePfeilUShape",
    // row 6
    "TLegendeRechteckShape", "TLegendeRechteckAbgerundetShape", "TLegendeOvalShape", "TLegendeWolkeShape",
    "TLegendePfeilLRShape", "TLegendePfeilOUShape", "TLegendePfeilLROUShape", "TRundPfeilShape",
    // row 7
    "TBanderoleShape", "TBanderoleShape1", "TBandOGekrShape", "TBandUGekrShape", "TExplosionShape1",
    "TExplosionShape2", "TSternShape4", "TSternZackShape5",
    // row 8
    "TPapierrolleShape", "TPapierrolleShape1", "TWelleShape", "TDoppelWelleShape", "TSternShape8",
    "TSternShape16", "TSternShape24", "TSternShape32"};
  return names;
}

const QStringList& UnofferedShapeClassNames()
{
  // Four names. They stay creatable by name through the factory but get no flyout cell.
  static const QStringList names = {"TDefaultShape", "TSternShape", "TPfeilNotchShape",
                                    "TRechtsGekrPfeilShape"};
  return names;
}

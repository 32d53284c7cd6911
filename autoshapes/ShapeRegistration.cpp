/*
 * Hands the shape classes to a TAutoShapeFactory in three groups, framework, arrows and the larger
 * catalogue, called in that order by RegisterShapeClasses. Each RegisterShape call names one class
 * as its template argument, so every class listed must be declared through the headers included
 * here.
 */
#include "autoshapes/ShapeRegistration.h"

#include "autoshapes/ArrowCalloutShapes.h"
#include "autoshapes/AutoShapeFactory.h"
#include "autoshapes/BandGekrShapes.h"
#include "autoshapes/BanderoleShape.h"
#include "autoshapes/BlockArrowShapes.h"
#include "autoshapes/CompositeShapes.h"
#include "autoshapes/PapierrolleShape.h"
#include "autoshapes/PolygonShapes.h"
#include "autoshapes/RechtsGekrPfeilShape.h"
#include "autoshapes/RundPfeilShapes.h"
#include "autoshapes/SpeechCalloutShapes.h"

void RegisterShapeClasses(TAutoShapeFactory& Factory)
{
  // Framework shapes first, then the arrow group, then the catalogue below; the calls run in this
  // fixed order.
  RegisterFrameworkShapes(Factory);
  RegisterPfeilShapes(Factory);
  RegisterQDShapes(Factory);
}

// The framework group holds the single default shape.
void RegisterFrameworkShapes(TAutoShapeFactory& Factory) { Factory.RegisterShape<TDefaultShape>(); }

void RegisterQDShapes(TAutoShapeFactory& Factory)
{
  // Sixty classes, one per call, in the order written here.
  Factory.RegisterShape<TBandOGekrShape>();
  Factory.RegisterShape<TBandUGekrShape>();
  Factory.RegisterShape<TTrapezShape>();
  Factory.RegisterShape<TSextettShape>();
  Factory.RegisterShape<TParalleloGrammShape>();
  Factory.RegisterShape<TDirectionArrowShape>();
  Factory.RegisterShape<TDirectionArrowNotchShape>();
  Factory.RegisterShape<TPfeilNotchShape>();
  Factory.RegisterShape<TSternShape4>();
  Factory.RegisterShape<TWelleShape>();
  Factory.RegisterShape<TDoppelWelleShape>();
  Factory.RegisterShape<TMondShape>();
  Factory.RegisterShape<TSonneShape>();
  Factory.RegisterShape<TGefalteteEckeShape>();
  Factory.RegisterShape<TPfeilZebraShape>();
  Factory.RegisterShape<TSmileyShape>();
  Factory.RegisterShape<TExplosionShape1>();
  Factory.RegisterShape<TDreieckGleichSeitigShape>();
  Factory.RegisterShape<TDreieckRechtWShape>();
  Factory.RegisterShape<TRauteShape>();
  Factory.RegisterShape<TZylinderShape>();
  Factory.RegisterShape<TSchmuckrahmenShape>();
  Factory.RegisterShape<TRadShape>();
  Factory.RegisterShape<THalbbogenShape>();
  Factory.RegisterShape<TRegelQuintettShape>();
  Factory.RegisterShape<TSternZackShape5>();
  Factory.RegisterShape<TRechteckPfeilShape>();
  Factory.RegisterShape<TGewitterblitzShape>();
  Factory.RegisterShape<TWuerfelShape>();
  // The curved arrow declared in RechtsGekrPfeilShape.h.
  Factory.RegisterShape<TRechtsGekrPfeilShape>();
  Factory.RegisterShape<TPfeilLRShape>();
  Factory.RegisterShape<TPfeilRechtWOShape>();
  Factory.RegisterShape<TKreuzShape>();
  Factory.RegisterShape<TRahmenShape>();
  Factory.RegisterShape<TPfeilLOShape>();
  Factory.RegisterShape<TLegendePfeilRShape>();
  Factory.RegisterShape<TLegendePfeilLRShape>();
  Factory.RegisterShape<TLegendePfeilLROUShape>();
  Factory.RegisterShape<TPfeilLShape>();
  Factory.RegisterShape<TPfeilOShape>();
  Factory.RegisterShape<TPfeilUShape>();
  Factory.RegisterShape<TLegendeRechteckShape>();
  Factory.RegisterShape<TLegendeRechteckAbgerundetShape>();
  Factory.RegisterShape<TLegendeOvalShape>();
  Factory.RegisterShape<TLegendeWolkeShape>();
  Factory.RegisterShape<TPfeilOUShape>();
  Factory.RegisterShape<TPfeilLROUShape>();
  Factory.RegisterShape<TPfeilLROShape>();
  Factory.RegisterShape<TExplosionShape2>();
  Factory.RegisterShape<TPfeilShape180>();
  Factory.RegisterShape<TLegendePfeilLShape>();
  Factory.RegisterShape<TLegendePfeilOShape>();
  Factory.RegisterShape<TLegendePfeilUShape>();
  Factory.RegisterShape<TLegendePfeilOUShape>();
  Factory.RegisterShape<TBanderoleShape1>();
  Factory.RegisterShape<TPapierrolleShape1>();
  Factory.RegisterShape<TOctettShape>();
  // The three table-driven curved arrows from RundPfeilShapes.h; the right-pointing one is not in
  // this list.
  Factory.RegisterShape<TRundPfeilLShape>();
  Factory.RegisterShape<TRundPfeilOShape>();
  Factory.RegisterShape<TRundPfeilUShape>();
}

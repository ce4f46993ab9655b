-- Every plant of the demonstration group gets the parameter rows of the headquarters, but for the
-- mortar mix, which only the plants that mix concrete have (373_parameters_dispatch.sql), also after
-- an upgrade.
insert into SYS_Parm (compid, factid, ParmNo, pEnName, pCnName, pType, pValue1, pValue2, pValue3, pValue4,
  pValue5, pValue6, pValue7, pValue8, pValue9, pUseVal, pUse, pDesc, pNameCHT, pNameENG, pReadOnly)
select p.compid, f.factid, p.ParmNo, p.pEnName, p.pCnName, p.pType, p.pValue1, p.pValue2, p.pValue3, p.pValue4,
  p.pValue5, p.pValue6, p.pValue7, p.pValue8, p.pValue9, p.pUseVal, p.pUse, p.pDesc, p.pNameCHT, p.pNameENG,
  p.pReadOnly
from SYS_Parm p
cross join (select '02' as factid union all select '03' union all select '04') f
where p.compid = '01' and p.factid = '01' and p.pEnName <> 'PD_SHAJIANG_FORMULAID'
on conflict do nothing;

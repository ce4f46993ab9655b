-- Alert categories of the twelve alert areas and a few items with their statements.
insert into Wn_Yjxmlb (lbbm, lbmc, gjzqz, lshw, bhgs, bzxx) values
  ('01', '财务预警', 'CW', '3', '1', ''),
  ('02', '销售预警', 'XS', '3', '1', ''),
  ('03', '生产预警', 'SC', '3', '1', ''),
  ('04', '信控预警', 'XK', '3', '1', ''),
  ('05', '品质预警', 'PZ', '3', '1', ''),
  ('06', '原材预警', 'YC', '3', '1', ''),
  ('07', '物料预警', 'WL', '3', '1', ''),
  ('08', '维修预警', 'WX', '3', '1', ''),
  ('09', '人资预警', 'RZ', '3', '1', ''),
  ('10', '固资预警', 'GZ', '3', '1', ''),
  ('11', '成本预警', 'CB', '3', '1', ''),
  ('12', '应收预警', 'YS', '3', '1', '')
on conflict do nothing;

insert into Wn_Yjxmbm (xmbm, lbbm, xmmc, xmyy, jslj, tsql, KeyFieldName, OrderField, sfkj, sfqz, sfdx) values
  ('XS001', '02', '客户信用异常', '信用状态为异常或拒绝往来的客户', '客户信用状态不为优良、一般', 'select custid, longname, crlevel from crm_customer where crlevel in (''异常'', ''拒绝往来'')', 'custid', 'custid', '1', '0', '1'),
  ('YS001', '12', '客户欠款超额', '月末欠款超过十万元的客户', '应收减已收大于100000', 'select custid, yyyymm, leftamt from crm_CustomerA where leftamt > 100000', 'custid', 'yyyymm desc', '1', '0', '0'),
  ('WL001', '07', '物料低于安全库存', '库存低于安全库存的物料', '库存数量小于安全库存', 'select matid, matname, matspec from Dm_Material', 'matid', 'matid', '1', '1', '0')
on conflict do nothing;

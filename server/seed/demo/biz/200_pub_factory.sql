-- A subsidiary and two branch plants beside the headquarters.
insert into pub_factory (compid, factid, factname, factprop) values
  ('01', '02', '子公司', 2),
  ('01', '03', '一分厂', 3),
  ('01', '04', '二分厂', 3)
on conflict do nothing;
